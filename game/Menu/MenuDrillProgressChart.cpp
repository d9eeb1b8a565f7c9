/*
 * Turns the round history into one card per drill progress series, each with a title, a
 * colour-keyed legend and a small line chart painted pixel by pixel into a texture.
 * AddDrillProgressCharts gets the series from BuildDrillProgress, lays out each card and asks
 * DrawDrillProgressChart for its picture. There, scores, group sizes and split times are plotted
 * one after another, each scaled to its own range, so heights can't be compared between lines. A
 * value of zero or less counts as not measured throughout.
 */
#include "Menu/MenuDrillProgressChart.h"

#include "Menu/MenuWidgets.h"
#include "UI/HudWidgets.h"
#include "engine/core/Format.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiFactory.h"
#include "engine/ui/UiImage.h"

#include <algorithm>
#include <cmath>

namespace velkaro::RuntimeBootstrap {
namespace {

// The legend in AddDrillProgressCharts repeats these three colours as hex text, so change both
// together: 0.35, 0.85, 0.45 times 255 rounds to 59d973.
const vk::Color ScoreColour{0.35f, 0.85f, 0.45f, 1};
const vk::Color GroupColour{0.35f, 0.65f, 1, 1};
const vk::Color SplitColour{1, 0.82f, 0.25f, 1};
constexpr float CardHeight = 250;

void Dot(vk::Texture2D& t, int cx, int cy, int r, vk::Color c)
{
    for (int y = -r; y <= r; ++y)
        for (int x = -r; x <= r; ++x)
            if (x * x + y * y <= r * r)
                t.SetPixel(cx + x, cy + y, c);
}

// Stamps overlapping discs about a pixel apart: from (0,0) to (3,4) the length is 5, giving 5
// steps and 6 discs. At least one step is kept so that equal end points don't divide by zero.
void Line(vk::Texture2D& t, vk::Vec2 a, vk::Vec2 b, int radius, vk::Color c)
{
    const int steps = std::max(1, static_cast<int>(std::ceil(glm::length(b - a))));
    for (int i = 0; i <= steps; ++i) {
        const vk::Vec2 p = a + (b - a) * (static_cast<float>(i) / static_cast<float>(steps));
        Dot(t, static_cast<int>(std::lround(p.x)), static_cast<int>(std::lround(p.y)), radius, c);
    }
}

// The values that were measured (> 0), scaled into the chart's height inside `margin`; a single value
// or an unchanging series sits in the middle.
void Plot(vk::Texture2D& t, const std::vector<float>& values, float margin, int radius, vk::Color colour)
{
    const float Margin = margin;
    float low = 0, high = 0;
    bool any = false;
    for (float v : values)
        if (v > 0) {
            // The first measured value seeds both limits; otherwise low would stay at its initial
            // 0.
            low = any ? std::min(low, v) : v;
            high = any ? std::max(high, v) : v;
            any = true;
        }
    if (!any)
        return;
    const float w = static_cast<float>(t.width()), h = static_cast<float>(t.height());
    const std::size_t n = values.size();
    const auto at = [&](std::size_t i) {
        // An unmeasured round still takes up its place across the width. One lone value goes to
        // the centre, which also avoids dividing by n - 1 = 0.
        const float x = n > 1 ? Margin + (w - 2 * Margin) * static_cast<float>(i) / static_cast<float>(n - 1) : w / 2;
        const float k = high > low ? (values[i] - low) / (high - low) : 0.5f;
        return vk::Vec2(x, Margin + (h - 2 * Margin) * k);
    };
    bool havePrevious = false;
    vk::Vec2 previous{0, 0};
    for (std::size_t i = 0; i < n; ++i) {
        // Skipping without clearing the previous point bridges gaps: 2, 0, 4 draws one straight
        // line from the left edge of the band to the right, with no dot in the middle.
        if (values[i] <= 0)
            continue;
        const vk::Vec2 p = at(i);
        if (havePrevious)
            Line(t, previous, p, radius, colour);
        Dot(t, static_cast<int>(std::lround(p.x)), static_cast<int>(std::lround(p.y)), radius + 3, colour);
        previous = p;
        havePrevious = true;
    }
}

// Searches from the back, so the series must run oldest to newest. With 2.5 then 0 it reports 2.5,
// the last measured value, not the empty newest round.
std::string Latest(const std::vector<float>& values, int decimals, const char* unit)
{
    for (auto it = values.rbegin(); it != values.rend(); ++it)
        if (*it > 0)
            return vk::FormatFixed(*it, decimals) + unit;
    return "-";
}

} // namespace

std::shared_ptr<vk::Texture2D> DrawDrillProgressChart(const DrillProgressSeries& series)
{
    auto t = std::make_shared<vk::Texture2D>(ProgressChartWidth, ProgressChartHeight);
    t->Fill(vk::Color(0.06f, 0.07f, 0.1f, 1));
    // Dotted guides at a quarter, half and three quarters of the height, painted before the plots
    // so that the data covers them.
    for (int i = 1; i < 4; ++i)
        for (int x = 0; x < t->width(); x += 2)
            t->SetPixel(x, t->height() * i / 4, vk::Color(0.2f, 0.22f, 0.27f, 1));
    // Each on its own band, so lines with the same trend still show apart.
    Plot(*t, series.scores, 12, 2, ScoreColour);
    // The margin insets the sides as well, so the same round can sit at a different x in each
    // line.
    Plot(*t, series.groupInches, 30, 2, GroupColour);
    Plot(*t, series.meanSplitSeconds, 48, 2, SplitColour);
    // Must follow the last pixel write.
    t->Apply();
    return t;
}

// Appends cards without removing earlier ones, so a caller that refreshes must clear the content
// first. Null content does nothing.
void AddDrillProgressCharts(vk::RectTransform* content, const std::vector<RoundHistoryEntryData>& newestFirst)
{
    if (!content)
        return;
    vk::Scene& scene = content->gameObject()->scene();
    const std::vector<DrillProgressSeries> all = BuildDrillProgress(newestFirst);
    for (std::size_t n = 0; n < all.size(); ++n) {
        const DrillProgressSeries& s = all[n];
        vk::RectTransform* card = vk::ui::CreateElement(scene, "DrillProgress_" + std::to_string(n), content->gameObject());
        card->gameObject()->AddComponent<vk::LayoutElement>()->preferredHeight = CardHeight;
        vk::ui::AddImage(card->gameObject(), MenuColours::Secondary)->SetSprite(GetRoundedSprite(), vk::ImageType::Sliced);

        // Falls back to the drill's id when it has no name, and leaves out the separator along
        // with a missing weapon. The round count includes rounds with an unmeasured score.
        const std::string title = (s.drillName.empty() ? s.drillId : s.drillName) +
                                  (s.weaponName.empty() ? "" : "  |  " + s.weaponName) + "   best " +
                                  std::to_string(s.bestScore) + " in " + std::to_string(s.scores.size()) +
                                  (s.scores.size() == 1 ? " round" : " rounds");
        vk::Text* head = CreateMenuText(card->gameObject(), "Title", title, 20, vk::TextAnchor::UpperLeft, MenuColours::Text);
        head->fontStyle = vk::FontStyle::Bold;
        head->rectTransform()->SetOffsetMin({24, CardHeight - 52});
        head->rectTransform()->SetOffsetMax({-24, -14});

        const std::string legend = "<color=#59d973>Score " + Latest(s.scores, 0, "") + "</color>   <color=#59a6ff>Group " +
                                   Latest(s.groupInches, 2, " in") + "</color>   <color=#ffd140>Mean split " +
                                   Latest(s.meanSplitSeconds, 2, " s") + "</color>";
        vk::Text* key = CreateMenuText(card->gameObject(), "Legend", legend, 17, vk::TextAnchor::LowerLeft, MenuColours::Muted);
        key->rectTransform()->SetOffsetMin({24, 10});
        key->rectTransform()->SetOffsetMax({-24, -(CardHeight - 40)});

        vk::RectTransform* chart = vk::ui::CreateElement(scene, "Chart", card->gameObject());
        chart->anchorMin = {0, 0};
        chart->anchorMax = {1, 1};
        // At the card's preferred height of 250 this leaves the chart 250 - 44 - 56 = 150 high,
        // between legend and title; a new CardHeight changes the chart's height by the same
        // amount.
        chart->SetOffsetMin({24, 44});
        chart->SetOffsetMax({-24, -56});
        chart->gameObject()->AddComponent<vk::UiRawImage>()->texture = DrawDrillProgressChart(s);
    }
}

} // namespace velkaro::RuntimeBootstrap
