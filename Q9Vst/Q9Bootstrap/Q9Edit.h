#pragma once

#include "Q9.h"

// The plug-in with its editor: the class the entry creates.
class Q9Edit : public Q9 {
public:
    explicit Q9Edit(audioMasterCallback audioMaster);
};
