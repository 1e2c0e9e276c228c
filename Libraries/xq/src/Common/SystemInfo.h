#pragma once

// What the library learns about the machine once, at Init_XQ; offered to
// later users (this program reads none of it).
struct XQSystemInfo {
    int osCode = 0;  // the codes of the system family the library was made for; 0 here
    int osMajor = 0;
    int osMinor = 0;
    int language = 5;  // English 0, French 1, German 2, Japanese 3, Spanish 4, other 5
    int processorClass = 0;  // 1 386 ... 3 586, 4 newer, 5 family 15; 0 unknown
    int processorRevision = 0;
    int processors = 1;
    int features = 0;  // bit 0 MMX, bit 1 SSE, bit 2 3DNow!, bit 3 SSE on class 5
};

const XQSystemInfo& SystemInfo();
void GatherSystemInfo();
