#pragma once

#include "shell/click_player.h"

// The sound of a RIFF WAVE file holding uncompressed samples (8, 16 or 32-bit
// integers, 32-bit floats). Raises AppError saying what is wrong otherwise.
PcmClip decodeWav(const QByteArray& file);
