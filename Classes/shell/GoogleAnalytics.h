#pragma once
// Screen views for the host's analytics. Each screen sends "Tallydoo_" plus
// its class name from its init.
#include <string>

class GoogleAnalytics {
public:
    // The tracking identifier this build was configured with.
    static std::string trackingId();
    static void setTrackerWithTrackingId(const std::string& id);
    static void sendScreen(const std::string& screenName);
};
