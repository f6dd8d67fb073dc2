#pragma once

// Holds the process-wide instance of a platform service: a replacement when
// one was installed (tests install fakes), else the platform's own
// implementation when the shell installed one, else the default, created on
// first use.
template <typename Interface> struct ServiceSlot {
    static Interface*& replacement() {
        static Interface* instance = nullptr;
        return instance;
    }

    static Interface*& platform() {
        static Interface* instance = nullptr;
        return instance;
    }

    template <typename Default> static Interface& get() {
        if (Interface* instance = replacement())
            return *instance;
        if (Interface* instance = platform())
            return *instance;
        static Default fallback;
        return fallback;
    }
};
