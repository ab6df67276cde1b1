// Running the cabinet tool cabarc.exe of the program folder.
#pragma once

#include <initializer_list>

// Starts ".\cabarc.exe" with the arguments and looks at it ten times, 500 ms apart; true when
// it ended with success by then. One still running at the tenth look is ended.
bool RunCabinetTool(std::initializer_list<const char*> arguments);
