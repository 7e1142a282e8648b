#pragma once
// The controls of a page or window, named as the program's logic and the
// language files name them. Each page declares its controls once, in an
// X-macro list X(Kind, Name); the list gives the view struct its typed members,
// sets every objectName and lets texts and tests walk the names.

#include <vector>

struct Control_Name {
    const char* Kind;  // the C++ class of the control
    const char* Name;  // its objectName
};

#define ZG_VIEW_MEMBER(Kind, Name) Kind* Name = nullptr;
#define ZG_VIEW_NAME(Kind, Name) Control_Name{#Kind, #Name},
