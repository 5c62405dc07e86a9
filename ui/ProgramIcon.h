#pragma once

#include <QIcon>

// The program's icon in the sizes it ships (16, 32 and 48 pixels).
QIcon programIcon();
