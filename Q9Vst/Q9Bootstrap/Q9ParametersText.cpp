#include "Q9.h"

#include <cstring>

#include "Q9ParameterTable.h"
#include "platform/vst2/VstText.h"
#include "src/base/TStr.h"

namespace {

constexpr char kNoName[] = "no name";
constexpr char kNoDisplay[] = "oo";

bool isAutomatable(VstInt32 index)
{
    return index >= 0 && index < Q9::kParameterCount;
}

}  // namespace

void Q9::getParameterName(VstInt32 index, char* text)
{
    copyVstText(text, isAutomatable(index) ? kQ9Parameters[index].name : kNoName, kVstMaxParamStrLen);
}

// The name doubles as the label.
void Q9::getParameterLabel(VstInt32 index, char* label)
{
    getParameterName(index, label);
}

void Q9::getParameterDisplay(VstInt32 index, char* text)
{
    if (isAutomatable(index))
        float2string(getParameter(index), text, kVstMaxParamStrLen);
    else
        copyVstText(text, kNoDisplay, kVstMaxParamStrLen);
}

// A host probes with a null text whether texts are understood at all.
bool Q9::string2parameter(VstInt32 index, char* text)
{
    if (!isAutomatable(index))
        return false;
    if (text == nullptr)
        return true;
    // Text that is not wholly a number ("", "0,5") is refused, not read as 0
    // or as the number it begins with.
    float value = 0.0f;
    const TStr whole(text);
    const TStr rest = whole.ParseFloat(value);
    const bool onlyBlanksAfter = std::strspn(rest.Text(), " \t") == std::size_t(rest.Length());
    if (rest.Length() == whole.Length() || !onlyBlanksAfter || !(value >= 0.0f && value <= 1.0f))
        return false;
    setParameter(index, value);
    return true;
}
