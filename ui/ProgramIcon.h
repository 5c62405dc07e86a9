#pragma once

#include <QIcon>

// The program's icon in the sizes it ships (16 to 256 pixels).
QIcon programIcon();
