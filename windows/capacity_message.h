// The refusal of a problem too large for the engine's arrays, shared by the main window's data
// entry and the settings window: filled with the largest sum of constraints and variables and
// the sum asked for.
#pragma once

inline constexpr char kTooLargeMessage[] =
    "Задача слишком велика: ограничений и переменных вместе должно быть не больше %s, "
    "а задано %s";
