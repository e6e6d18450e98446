#pragma once
// Wakes the host activity's shared instance.

class MyIntelligency {
public:
    static void call_getInstace();
};
