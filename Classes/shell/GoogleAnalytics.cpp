#include "shell/GoogleAnalytics.h"

#include "shell/HostNames.h"

#include "engine/base/Log.h"
#include "engine/platform/HostBridge.h"

// The identifier is a setting of the build (the CMake cache variable
// TALLYDOO_ANALYTICS_TRACKING_ID); a build without it tracks nothing useful
// but still registers, as the host expects the call.
#ifndef TALLYDOO_ANALYTICS_TRACKING_ID
#define TALLYDOO_ANALYTICS_TRACKING_ID ""
#endif

namespace {

void callAnalytics(const char* method, const std::string& text) {
    if (!stagekit::HostBridge::current().callStatic(HostNames::kAnalytics, method, HostNames::kStringSignature, text))
        stagekit::logTagged("GoogleAnalyticsJni", "Failed to find static method of %s", method);
}

} // namespace

std::string GoogleAnalytics::trackingId() { return TALLYDOO_ANALYTICS_TRACKING_ID; }

void GoogleAnalytics::setTrackerWithTrackingId(const std::string& id) { callAnalytics("setTrackerWithTrackingId", id); }

void GoogleAnalytics::sendScreen(const std::string& screenName) { callAnalytics("sendScreen", screenName); }
