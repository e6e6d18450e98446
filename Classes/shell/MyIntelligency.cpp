/*
 * Calls the host activity's static getInstance through the bridge, without text, and ignores the
 * result.
 */
#include "shell/MyIntelligency.h"

#include "shell/HostNames.h"

#include "engine/platform/HostBridge.h"

void MyIntelligency::call_getInstace() {
    stagekit::HostBridge::current().callStatic(HostNames::kActivity, "getInstance", HostNames::kInstanceSignature,
                                               std::nullopt);
}
