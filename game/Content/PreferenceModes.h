#pragma once
// The player's stored display and control modes (stored as 32-bit integers).

namespace velkaro {

enum class GameplayScreenOrientationMode : int { Normal = 0, Inverted = 1 };
enum class AimSensitivityMode : int { Low = 0, Medium = 1, High = 2, ExtraHigh = 3 };
enum class GraphicsQualityMode : int { Low = 0, Medium = 1, High = 2, ExtraHigh = 3 };
enum class TextSizeMode : int { Normal = 0, Large = 1 };

} // namespace velkaro
