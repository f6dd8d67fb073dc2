#pragma once

// Process-wide, with no operations and no state.
class ChartsService {
public:
    static ChartsService& instance() {
        static ChartsService service;
        return service;
    }
};
