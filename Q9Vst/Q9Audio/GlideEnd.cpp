/*
 * Steps the stages at each glide end and publishes displays every tenth call.
 */
#include "Q9AudioData.h"

void Q9AudioData::glideEnd()
{
    transients.glideEnd();
    output.glideEnd();
    if (rotor.on != 0)
        rotorMotion();
    drive.glideEnd();
    if (--meterCountdown <= 0) {
        meterCountdown = 10;
        publishDisplays();
    }
}
