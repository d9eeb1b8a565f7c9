/*
 * Turns the unevenly spaced G7 points into a table with one entry per hundredth of Mach, so that a
 * lookup needs no search. The compiler runs the sampling and checks chosen keys around the steps;
 * the class's public array is then initialised from the result.
 */
#include "ballistics/DragReferenceTables.h"

namespace velkaro {

namespace {

struct StandardPoint {
    int machThousandths; // exact, so that 0.725 is not compared in binary fractions
    float cd;
};

// The published G7 standard drag function (Mach, Cd), as listed in the reference data g7.csv.
constexpr StandardPoint G7Points[] = {
    {0, 0.1198f},
    {50, 0.1197f},
    {100, 0.1196f},
    {150, 0.1194f},
    {200, 0.1193f},
    {250, 0.1194f},
    {300, 0.1194f},
    {350, 0.1194f},
    {400, 0.1193f},
    {450, 0.1193f},
    {500, 0.1194f},
    {550, 0.1193f},
    {600, 0.1194f},
    {650, 0.1197f},
    {700, 0.1202f},
    {725, 0.1207f},
    {750, 0.1215f},
    {775, 0.1226f},
    {800, 0.1242f},
    {825, 0.1266f},
    {850, 0.1306f},
    {875, 0.1368f},
    {900, 0.1464f},
    {925, 0.1660f},
    {950, 0.2054f},
    {975, 0.2993f},
    {1000, 0.3803f},
    {1025, 0.4015f},
    {1050, 0.4043f},
    {1075, 0.4034f},
    {1100, 0.4014f},
    {1125, 0.3987f},
    {1150, 0.3955f},
    {1200, 0.3884f},
    {1250, 0.3810f},
    {1300, 0.3732f},
    {1350, 0.3657f},
    {1400, 0.3580f},
    {1500, 0.3440f},
    {1550, 0.3376f},
    {1600, 0.3315f},
    {1650, 0.3260f},
    {1700, 0.3209f},
    {1750, 0.3160f},
    {1800, 0.3117f},
    {1850, 0.3078f},
    {1900, 0.3042f},
    {1950, 0.3010f},
    {2000, 0.2980f},
    {2050, 0.2951f},
    {2100, 0.2922f},
    {2150, 0.2892f},
    {2200, 0.2864f},
    {2250, 0.2835f},
    {2300, 0.2807f},
    {2350, 0.2779f},
    {2400, 0.2752f},
    {2450, 0.2725f},
    {2500, 0.2697f},
    {2550, 0.2670f},
    {2600, 0.2643f},
    {2650, 0.2615f},
    {2700, 0.2588f},
    {2750, 0.2561f},
    {2800, 0.2533f},
    {2850, 0.2506f},
    {2900, 0.2479f},
    {2950, 0.2451f},
    {3000, 0.2424f},
    {3100, 0.2368f},
    {3200, 0.2313f},
    {3300, 0.2258f},
    {3400, 0.2205f},
    {3500, 0.2154f},
    {3600, 0.2106f},
    {3700, 0.2060f},
    {3800, 0.2017f},
    {3900, 0.1975f},
    {4000, 0.1935f},
    {4200, 0.1861f},
    {4400, 0.1793f},
    {4600, 0.1730f},
    {4800, 0.1672f},
    {5000, 0.1618f},
};

// Needs at least one point, sorted by rising Mach and starting at 0; otherwise keys below the
// first point would take its coefficient. The index only moves forward, so one pass serves the
// whole table.
constexpr std::array<float, DragReferenceTables::MaxKey + 1> SampleEveryHundredth(const StandardPoint* points, std::size_t count)
{
    std::array<float, DragReferenceTables::MaxKey + 1> table{};
    std::size_t at = 0;
    for (int k = 0; k <= DragReferenceTables::MaxKey; ++k) {
        // k * 10 brings the key to thousandths. Key 72 gives 720, short of 725, and stays on the
        // 700 point (0.1202); key 73 gives 730 and moves on to 0.1207. The count test keeps the
        // index on the last point.
        while (at + 1 < count && points[at + 1].machThousandths <= k * 10)
            ++at;
        table[static_cast<std::size_t>(k)] = points[at].cd;
    }
    return table;
}

} // namespace

// A constexpr copy local to this source, which the assertions below can read at compile time.
constexpr std::array<float, DragReferenceTables::MaxKey + 1> G7Table =
    SampleEveryHundredth(G7Points, sizeof(G7Points) / sizeof(G7Points[0]));
// Initialised from a constant, so it is filled before any dynamic initialisation could look up a
// coefficient.
const std::array<float, DragReferenceTables::MaxKey + 1> DragReferenceTables::g7 = G7Table;

// Exact float comparison works here because the sampler copies coefficients without arithmetic.
static_assert(G7Table[70] == 0.1202f && G7Table[72] == 0.1202f && G7Table[73] == 0.1207f && G7Table[74] == 0.1207f);
// Key 102 is 1020, still below the 1025 point; key 149 holds the 1400 value because the next point
// is 1500.
static_assert(G7Table[100] == 0.3803f && G7Table[102] == 0.3803f && G7Table[140] == 0.3580f && G7Table[149] == 0.3580f);
// The end of the range: 499 keeps the 4800 point, and only key 500 reaches the last one.
static_assert(G7Table[480] == 0.1672f && G7Table[499] == 0.1672f && G7Table[500] == 0.1618f);

} // namespace velkaro
