#pragma once

// Holds the process-wide instance of a platform service: the default
// implementation, created on first use, unless a replacement was installed
// (tests install fakes).
template <typename Interface> struct ServiceSlot {
    static Interface*& replacement() {
        static Interface* instance = nullptr;
        return instance;
    }

    template <typename Default> static Interface& get() {
        if (Interface* instance = replacement())
            return *instance;
        static Default fallback;
        return fallback;
    }
};
