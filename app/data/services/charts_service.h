#pragma once

// No operations and no state yet: the charts provider hangs on it.
class ChartsService {};
