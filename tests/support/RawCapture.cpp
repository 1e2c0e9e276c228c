/*
 * Reads 16-bit stereo frames and scales each left sample by 1/32768, so -32768 becomes -1.0, then
 * trims trailing and leading zero samples. A capture that is silent throughout answers empty, and
 * a trailing partial frame is ignored.
 */
#include "RawCapture.h"

#include <algorithm>
#include <fstream>

std::vector<float> RawCaptureLeft(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    std::vector<float> left;
    short frame[2];
    while (in.read(reinterpret_cast<char*>(frame), sizeof frame))
        left.push_back(float(frame[0]) / 32768.0f);
    const auto sounding = [](float v) { return v != 0.0f; };
    left.erase(std::find_if(left.rbegin(), left.rend(), sounding).base(), left.end());
    left.erase(left.begin(), std::find_if(left.begin(), left.end(), sounding));
    return left;
}
