/*
 * Defines the main frame's table of named children, shared as one writable global array.
 */
#include "shell/child_table.h"

// The second column equals the row's position, from 0 to 50, so a row inserted in the middle means
// renumbering those after it. FC_COUNT fixes the size: extra rows do not compile, and missing ones
// would be zero-filled at the end.
FrameChildRow g_frameChildren[FC_COUNT] = {
    {"@1Project", 0, 0}, {"@1Object", 1, 0},  {"@1Text", 2, 0},    {"@1Materia", 3, 0}, {"@1Effect", 4, 0},
    {"@1Back", 5, 0},    {"@1Light", 6, 0},   {"@1ImPro", 7, 0},   {"@1Animat", 8, 0},  {"@1Export", 9, 0},
    {"@1Web", 10, 0},    {"@1Comp", 11, 0},   {"#Display", 12, 0}, {"|VScroll", 13, 0}, {"|HScroll", 14, 0},
    {"Home", 15, 0},     {"@2Sur", 16, 0},    {"@2Roll", 17, 0},   {"@2Move", 18, 0},   {"@2Dolly", 19, 0},
    {"%Drag", 20, 0},    {"view", 21, 0},     {"Undo", 22, 0},     {"Redo", 23, 0},     {"#Anti1", 24, 0},
    {"Anti2", 25, 0},    {"Copy", 26, 0},     {"Save", 27, 0},     {"%1coord", 28, 0},  {"%crop", 29, 0},
    {"#MPP", 30, 0},     {"Exit", 31, 0},     {"Mini", 32, 0},     {"#ViewCom", 33, 0}, {"ViewBut", 34, 0},
    {"#SizeCom", 35, 0}, {"more", 36, 0},     {"SizeBut", 37, 0},  {"#ZoomCom", 38, 0}, {"ZoomBut", 39, 0},
    {"#Spin", 40, 0},    {"SpinBut", 41, 0},  {"#Gallery", 42, 0}, {"#Oper", 43, 0},    {"#FrameN", 44, 0},
    {"Help", 45, 0},     {"NProj", 46, 0},    {"getpic", 47, 0},   {"%ApplyAll", 48, 0}, {"#SysMenu", 49, 0},
    {"py", 50, 0},
};
