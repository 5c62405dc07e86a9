#pragma once

#include <QIcon>

// The program's icon as its windows show it, 16 to 64 pixels.
QIcon programIcon();
