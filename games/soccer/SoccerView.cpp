// The soccer scene's still parts and its boards: the pictures, the team lists, the background, the
// goals, the pitch and its lines, the operation buttons, the scoreboard with its statistics, the
// period with its time bar and the goal list. The players, the ball, the markers and the messages
// are in SoccerViewActors.cpp.
#include "SoccerView.h"

#include "SheetLoader.h"
#include "SoccerReplay.h"

#include <QFontMetrics>
#include <QPainter>
#include <algorithm>
#include <cmath>

namespace soccer {

namespace {

constexpr int kCx = 431;            // the centre line
constexpr int kBandTop = 60, kPitchTop = 95;
constexpr TColor kTeal = clTeal;
// Colour of the goal mouths, drawn under the net hatch.
constexpr TColor kMouth = 0xECECEC;
constexpr TColor kPitch = 0x00DC00;

// Pixel sizes of the point sizes the scene uses.
constexpr int Px(int points) { return (points * 96 + 36) / 72; }

// Starts fully transparent, so whatever is never painted over stays see-through.
QImage clearImage(int w, int h)
{
    QImage img(w, h, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    return img;
}

// A picture with pure white as its clear ground, made ready to be drawn over the scene.
QImage keyed(const QImage& src)
{
    // The alpha byte is ignored: any pixel whose colour bits are all white becomes 0, fully clear.
    // The result is converted to premultiplied for drawing.
    QImage img = src.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < img.height(); ++y) {
        QRgb* line = reinterpret_cast<QRgb*>(img.scanLine(y));
        for (int x = 0; x < img.width(); ++x)
            if ((line[x] & 0xFFFFFFu) == 0xFFFFFFu) line[x] = 0;
    }
    return img.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

// Turning off all smoothing keeps the sprite edges and text pixel-exact against the keyed clear
// ground.
void aliased(QPainter& p)
{
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setRenderHint(QPainter::TextAntialiasing, false);
    p.setRenderHint(QPainter::SmoothPixmapTransform, false);
}

QColor qc(TColor c) { return ToQColor(c); }

} // namespace

TColor BlendColor(TColor c1, TColor c2, double f)
{
    // f is the share of c2. For example, f 0.5 gives k 128, so channels 192 and 0 mix to (127 ×
    // 192) / 255 = 95.
    const int k = int(std::nearbyint(f * 256));
    auto mix = [k](int a, int b) { return (k * b + (255 - k) * a) / 255; };
    return RGBColor(mix(GetRValue(c1), GetRValue(c2)), mix(GetGValue(c1), GetGValue(c2)), mix(GetBValue(c1), GetBValue(c2))) & 0xFFFFFF;
}

TSoccerView::TSoccerView()
{
    m_back.SetSize(kW, kH);
    const QImage balls = ResourceBitmap(QStringLiteral("SOCCER_BALL"));
    for (int i = 0; i < 5; ++i) {
        // The sheet holds four 23 px cells. Index 4 reuses cell 3 mirrored left to right.
        QImage cell = balls.isNull() ? QImage() : balls.copy(23 * std::min(i, 3), 0, 23, 23);
        if (i == 4 && !cell.isNull()) cell = cell.mirrored(true, false);
        if (!cell.isNull()) imlBall.AddMasked(cell);
        m_ball[i] = cell.isNull() ? clearImage(23, 23) : keyed(cell);
    }
    const QImage fire = ResourceBitmap(QStringLiteral("SOCCER_FIRE"));
    for (int t = 0; t < 2; ++t) {
        const QImage cell = fire.isNull() ? QImage() : fire.copy(30 * t, 0, 30, 30);
        if (!cell.isNull()) imlFire.AddMasked(cell);
        m_fire[t] = cell.isNull() ? clearImage(30, 30) : keyed(cell);
    }
    imChance0.LoadFromResourceName(QStringLiteral("SOCCER_CHANCE0"));
    imChance1.LoadFromResourceName(QStringLiteral("SOCCER_CHANCE1"));
    PKBmp.LoadFromResourceName(QStringLiteral("PKBMP"));
    GoalBmp.LoadFromResourceName(QStringLiteral("GOALBMP"));
    for (TBitmap* b : {&imChance0, &imChance1, &PKBmp, &GoalBmp}) b->Transparent = true;
    // The painter draws these keyed copies; the TBitmaps keep their own Transparent flag.
    m_chance[0] = keyed(imChance0.Image());
    m_chance[1] = keyed(imChance1.Image());
    m_pk = keyed(PKBmp.Image());
    m_goalBanner = keyed(GoalBmp.Image());

    // The net: a diagonal cross pattern over the net's rectangle.
    const TRect& net = NetRt[0];
    for (int i = 0; i < 2; ++i) {
        m_hatch[i] = clearImage(net.Right - net.Left, net.Bottom - net.Top);
        const QRgb c = i == 0 ? 0xFFFFFFFFu : 0xFFFF0000u;
        for (int y = 0; y < m_hatch[i].height(); ++y)
            for (int x = 0; x < m_hatch[i].width(); ++x)
                if ((x + y) % 6 == 0 || (x - y + 600) % 6 == 0) m_hatch[i].setPixel(x, y, c);
    }
    // The button faces carry text, so they use the cached text of the current font.
    makeButtonFaces();
}

void TSoccerView::SetBoardColour(int which)
{
    static constexpr TColor kColours[3] = {0xFFFF00, 0x80FFFF, 0xC0FFC0};
    // The board colour for an out-of-range item is that of the nearest valid one.
    m_boardColour = kColours[std::clamp(which, 0, 2)];
}

void TSoccerView::SetFontName(const QString& name)
{
    // Both caches are keyed by string and size but not by font, so a real change empties them and
    // redraws the buttons.
    if (name.isEmpty() || name == m_fontName) return;
    m_fontName = name;
    m_texts.clear();
    m_sizes.clear();
    makeButtonFaces();
}

void TSoccerView::MakeTeamImages(int team, const TBitmap& sheet, const std::vector<int>& order)
{
    TImageList& list = team == 0 ? imlA : imlB;
    list.Clear();
    // The list holds 1 to 7 players; an empty order gives one player from sheet index 0.
    const int n = std::clamp(int(order.size()), 1, 7);
    PlayerCount[team] = n;
    // The layout is every unmirrored frame, then every mirrored one, two frames per player. The
    // index is turn × 2n + player × 2 + frame, so with n 3, mirrored player 1 frame 1 is 9.
    for (const TFrameTurn turn : {TFrameTurn::None, TFrameTurn::Mirror})
        for (int i = 0; i < n; ++i)
            for (int frame = 0; frame < 2; ++frame)
                AddSheetFrame(list, sheet, order.empty() ? 0 : order[size_t(i)], frame, turn);
    m_sprites[team].clear();
    for (int i = 0; i < list.Count(); ++i) m_sprites[team].push_back(keyed(list.Image(i)));
    // The keys of m_turned carry the team above their low 8 bits; this team's entries are erased
    // once its sprites are rebuilt.
    for (auto it = m_turned.begin(); it != m_turned.end();)
        it = (it->first >> 8) == team ? m_turned.erase(it) : std::next(it);
}

const QImage& TSoccerView::sprite(int team, int index) const
{
    // A bad index gives a shared clear 70 × 70 picture instead of reading outside the list.
    static const QImage none = clearImage(70, 70);
    const std::vector<QImage>& list = m_sprites[team];
    return index >= 0 && index < int(list.size()) ? list[size_t(index)] : none;
}

// ---- Texts ----------------------------------------------------------------------------------------

QSize TSoccerView::textSize(const QString& s, int px, bool bold)
{
    // The colour field is 0 because the size does not depend on colour.
    const TTextKey key{s, px, bold, 0};
    auto it = m_sizes.constFind(key);
    if (it != m_sizes.constEnd()) return *it;
    TFont f;
    f.Name = m_fontName;
    f.PixelHeight = px;
    f.Bold = bold;
    const QFontMetrics fm(f.ToQFont());
    const QSize size(fm.horizontalAdvance(s), fm.height());
    // The cache is bounded by emptying it completely once it passes 4096 entries.
    if (m_sizes.size() > 4096) m_sizes.clear();
    m_sizes.insert(key, size);
    return size;
}

const QImage& TSoccerView::text(const QString& s, int px, TColor colour, bool bold)
{
    // The colour is part of the key, so each colour of a string is rendered separately.
    const TTextKey key{s, px, bold, ToPixel(colour)};
    auto it = m_texts.constFind(key);
    if (it != m_texts.constEnd()) return *it;
    const QSize size = textSize(s, px, bold);
    // A 1 × 1 minimum avoids a null image for text of zero width.
    QImage img = clearImage(std::max(1, size.width()), std::max(1, size.height()));
    TFont f;
    f.Name = m_fontName;
    f.PixelHeight = px;
    f.Bold = bold;
    const QFont qf = f.ToQFont();
    {
        QPainter p(&img);
        aliased(p);
        p.setFont(qf);
        p.setPen(qc(colour));
        // The baseline sits at the ascent, so the image's top row is the top of the line.
        p.drawText(0, QFontMetrics(qf).ascent(), s);
    }
    // The cache is emptied past 2048 pictures; the reference returned points at the copy stored in
    // the cache.
    if (m_texts.size() > 2048) m_texts.clear();
    return *m_texts.insert(key, img);
}

void TSoccerView::drawText(QPainter& p, int x, int y, const QString& s, int px, TColor colour, bool bold)
{
    if (!s.isEmpty()) p.drawImage(x, y, text(s, px, colour, bold));
}

void TSoccerView::drawCentred(QPainter& p, int cx, int y, const QString& s, int px, TColor colour, bool bold)
{
    // Only x is centred; y is still the top of the text.
    drawText(p, cx - textSize(s, px, bold).width() / 2, y, s, px, colour, bold);
}

QSize TSoccerView::LabelSize(const QString& label)
{
    return textSize(label, Px(12));
}

QRect TSoccerView::LabelRect(int n, const QString& label)
{
    const TRect r = GoalLabelRect(n, LabelSize(label));
    // TRect keeps right and bottom edges; QRect wants width and height.
    return QRect(r.Left, r.Top, r.Right - r.Left, r.Bottom - r.Top);
}

// ---- The frame ------------------------------------------------------------------------------------

void TSoccerView::Draw(TSoccerState& s, const TSoccerViewOptions& o)
{
    // The background is written straight into the pixels before the painter opens. Each later
    // layer covers the earlier ones, and the opening is drawn last, on top.
    drawBackground();
    QPainter p(&m_back.Image());
    aliased(p);
    if (s.FTimeMode == tmPastReplay && o.ReplayChosen) {
        // The maroon box is 2 px wider and taller than the heading it sits under.
        p.fillRect(QRect(8, 5, textSize(QStringLiteral("ゴールシーン過去リプレイ"), Px(11)).width() + 2, Px(11) + 2), qc(clMaroon));
        drawText(p, 9, 6, QStringLiteral("ゴールシーン過去リプレイ"), Px(11), clWhite);
        // The slot is padded to two digits, so 7 shows as 07.
        drawText(p, 9, 25, QString::asprintf("再生番号=%02d (最新=", o.ReplaySlot) + o.LatestSlotText + QLatin1Char(')'), Px(11), clBlack);
        const QString manual = s.FFileManual ? QStringLiteral("手動") : QStringLiteral("自動");
        drawText(p, 10, 44, QLatin1Char('"') + o.ReplayLabel + QStringLiteral("\" (") + manual + QLatin1Char(')'), Px(9), clBlack);
    }
    drawGoals(p, s);
    drawPitch(p);
    drawButtons(p, s);
    drawScoreboard(p, s);
    drawPeriod(p, s);
    drawGoalList(p, s);
    drawPassLine(p, s);
    drawActors(p, s, o);
    drawTrace(p, s, o);
    drawMarkers(p, s);
    drawMessages(p, s);
    if (s.FOpening) drawOpening(p, o);
}

void TSoccerView::drawBackground()
{
    QImage& img = m_back.Image();
    const QRgb band = ToPixel(m_boardColour), maroon = ToPixel(clMaroon), lime = ToPixel(clLime);
    for (int y = 0; y < kH; ++y) {
        QRgb* line = reinterpret_cast<QRgb*>(img.scanLine(y));
        // Rows above 60 take the board colour, rows 60 to 94 maroon, and the rest lime; the pitch
        // later covers part of it.
        std::fill(line, line + kW, y < kBandTop ? band : y < kPitchTop ? maroon : lime);
    }
}

void TSoccerView::drawPitch(QPainter& p)
{
    // Drawn over the goals, so that the goal line runs across both mouths.
    auto box = [](const TRect& r) { return QRect(r.Left, r.Top, r.Right - r.Left - 1, r.Bottom - r.Top - 1); };
    p.fillRect(QRect(FieldRt.Left, FieldRt.Top, FieldRt.Right - FieldRt.Left, FieldRt.Bottom - FieldRt.Top), qc(kPitch));
    p.setPen(QPen(Qt::white, 3));
    p.setBrush(Qt::NoBrush);
    const int cx = CentrePt.x(), cy = CentrePt.y();
    p.drawRect(box(FieldRt));
    // The two 120 px circles at x 150 to 270 and its mirror sit on the centre's height at either
    // end.
    p.drawEllipse(box({150, cy - 60, 270, cy + 60}));
    p.drawEllipse(box({kW - 270, cy - 60, kW - 150, cy + 60}));
    for (int k = 0; k < 2; ++k) {
        p.drawRect(box(PenaltyRt[k]));
        p.drawRect(box(GoalAreaRt[k]));
    }
    p.drawEllipse(box({cx - 60, cy - 60, cx + 60, cy + 60}));
    p.drawLine(cx, 120, cx, kH - 20 - 1);
}

void TSoccerView::drawGoals(QPainter& p, TSoccerState& s)
{
    // A goal is scored into the net of the last scorer's opponent; -1 when no one has scored.
    const int scoredIn = s.FLastScorer.team >= 0 ? 1 - s.FLastScorer.team : -1;
    // The net flashes on ticks 0 to 5 of every 10 after a goal, until there is a winner, and never
    // during a replay.
    const bool flash = s.FGoalTick >= 0 && s.FTick % 10 <= 5 && s.FWinner < 0 && !s.FReplaying;
    for (int k = 0; k < 2; ++k) {
        int dy = 0;
        if (s.NetAnim[k] > 0) {
            // Drawing uses up the shake: NetAnim 4 gives offsets +1, -1, +1, -1, then rest.
            dy = s.NetAnim[k] % 2 ? -1 : 1;
            --s.NetAnim[k];
        }
        const TRect& net = NetRt[k];
        const TRect& mouth = GoalRt[k];
        // The right-hand goal's mouth turns red while the user's shot order stands.
        const bool ordered = k == 1 && s.FUserShot;
        p.fillRect(QRect(mouth.Left, mouth.Top + dy, mouth.Right - mouth.Left, mouth.Bottom - mouth.Top), qc(ordered ? clRed : kMouth));
        p.drawImage(net.Left, net.Top + dy, m_hatch[flash && k == scoredIn ? 1 : 0]);
    }
}

void TSoccerView::makeButtonFaces()
{
    // Frame and face of each colour set and state: the user's blue on silver lit in yellow, and the
    // same four colours turned towards lime for the computer.
    const TColor frame = 0xFF0000, face = 0xC0C0C0, activeFrame = 0xFF0000, highlight = 0x00FFFF;
    // The computer's four colours are the user's ones moved 40 to 70 percent towards lime.
    const TColor light[4] = {BlendColor(frame, clLime, 0.4), BlendColor(face, clLime, 0.5), BlendColor(activeFrame, clLime, 0.7),
                             BlendColor(highlight, clLime, 0.6)};
    for (int set = 0; set < 2; ++set)
        for (int kind = 0; kind < 2; ++kind)
            for (int lit = 0; lit < 2; ++lit) {
                // Each face is sized from the right-hand rectangle of its kind and used for both
                // sides.
                const TRect& r = OperationRt[1][kind];
                QImage img = clearImage(r.Right - r.Left, r.Bottom - r.Top);
                // Set 0 is the user's colours and set 1 the lime-blended ones; lit picks the
                // active frame and highlight.
                const TColor edge = set == 0 ? (lit ? activeFrame : frame) : (lit ? light[2] : light[0]);
                const TColor fill = set == 0 ? (lit ? highlight : face) : (lit ? light[3] : light[1]);
                QPainter p(&img);
                aliased(p);
                p.setPen(QPen(qc(edge), 2));
                p.setBrush(qc(fill));
                // The inset of 1 px keeps the 2 px pen inside the image.
                const QRect box(1, 1, img.width() - 2, img.height() - 2);
                if (kind == 0) p.drawRoundedRect(box, 10, 10);
                else p.drawEllipse(box);
                // A lighter rim along the top edge.
                p.setPen(QPen(qc(BlendColor(fill, clWhite, 0.5)), 1));
                if (kind == 0) p.drawLine(8, 3, img.width() - 9, 3);
                else p.drawArc(box.adjusted(4, 3, -4, -3), 40 * 16, 100 * 16);
                const int px = Px(12);
                if (kind == 0) {
                    const QString lines[4] = {QStringLiteral("ﾙｰﾌﾟ"), QStringLiteral("・"), QStringLiteral("ﾛﾝｸﾞ"), QStringLiteral("ｼｭｰﾄ")};
                    for (int i = 0; i < 4; ++i)
                        p.drawImage((img.width() - textSize(lines[i], px).width()) / 2, 4 + 17 * i, text(lines[i], px, clBlack));
                } else {
                    const QString a = QStringLiteral("ﾃﾞｨﾌｪﾝｽ"), b = QStringLiteral("上げる");
                    p.drawImage((img.width() - textSize(a, px).width()) / 2, 10, text(a, px, clBlack));
                    p.drawImage((img.width() - textSize(b, px).width()) / 2, 28, text(b, px, clBlack));
                }
                m_buttons[set][kind][lit] = img;
            }
}

void TSoccerView::drawButtons(QPainter& p, const TSoccerState& s)
{
    for (int side = 0; side < 2; ++side) {
        // The right-hand pair is the user's (team 0 attacks to the right), the left-hand the computer's.
        const int team = side == 1 ? 0 : 1;
        // The user's pair takes the computer's colours while FOperation is 3.
        const int set = team == 0 && s.FOperation != 3 ? 0 : 1;
        const bool loopLit = s.FLoopShot[team] || (team == 0 && s.FLoopHover);
        const bool defenceLit = s.FTrap[team] || (team == 0 && s.FDefenceHover);
        const TRect& loop = OperationRt[side][0];
        const TRect& defence = OperationRt[side][1];
        p.drawImage(loop.Left, loop.Top, m_buttons[set][0][loopLit ? 1 : 0]);
        p.drawImage(defence.Left, defence.Top, m_buttons[set][1][defenceLit ? 1 : 0]);
        // The width is padded to 2, so 7 shows as " 7%". The text is bold while a loop shot is
        // ordered.
        const QString chance = QString::asprintf("%2d%%", s.FShotChance[team]);
        drawCentred(p, (loop.Left + loop.Right) / 2, loop.Top + 74, chance, Px(12), clNavy, s.FLoopShot[team]);
    }
}

void TSoccerView::drawScoreboard(QPainter& p, const TSoccerState& s)
{
    // Every five goal labels widen the board by 40 px on each side; 7 labels give 552 px starting
    // at x 155.
    const int widen = 40 * (int(s.FGoalLabels.size()) / 5);
    const QRect board(kCx - 236 - widen, 5, 472 + 2 * widen, 110);
    p.setPen(QPen(qc(0x404000), 1));
    p.setBrush(qc(kTeal));
    p.drawRoundedRect(board, 14, 14);
    drawCentred(p, kCx, 11, QString::asprintf("%d - %d", s.FStats[0][stGoals], s.FStats[1][stGoals]), Px(28), clWhite, true);
    drawCentred(p, kCx, 50, BoardClockText(s), Px(19), clYellow);
    static const char* const kLines[6] = {"ｼｭｰﾄ   %2d - %-2d", "ﾙｰﾌﾟ   %2d - %-2d", "ﾍﾃﾞｨﾝｸﾞ%2d - %-2d",
                                          "PK     %2d - %-2d", "ﾌｧｰﾙ   %2d - %-2d", "ｵﾌｻｲﾄﾞ %2d - %-2d"};
    static const int kStat[6] = {stShots, stLoopShots, stHeadings, stPenalties, stFouls, stOffsides};
    for (int i = 0; i < 6; ++i) {
        const QString line = QString::fromUtf8(kLines[i]);
        // Only each table line's label before the first '%' is kept. The counts are formatted
        // again: the left one right-aligned and the right one left-aligned, both 2 wide.
        const QString t = line.left(line.indexOf(QLatin1Char('%'))) +
                          QString::asprintf("%2d - %-2d", s.FStats[0][kStat[i]], s.FStats[1][kStat[i]]);
        drawText(p, kCx - 210, 13 + 16 * i, t, Px(12), clWhite);
    }
}

namespace {

QString periodText(const TSoccerState& s)
{
    const int minute = s.FClock / 60;
    // Once added time has begun or the end time is reached, the text follows the winner and time
    // state instead of the half.
    if (s.FAddedMinutes > 0 || s.FClock >= s.FEndTime) {
        if (s.FWinner >= 0) return QStringLiteral("試 合 終 了");
        switch (s.FTimeState) {
        case tsNormal: return QStringLiteral("ｱﾃﾞｨｼｮﾅﾙﾀｲﾑ +%1:00").arg(s.FAddedMinutes);
        // The minute shown is 90 plus the added minutes, e.g. 93 for 3.
        case tsBonus: return QStringLiteral("ﾎﾞｰﾅｽﾀｲﾑ %1:00").arg(90 + s.FAddedMinutes);
        default: return QStringLiteral("サドンデス");
        }
    }
    if (s.FTimeMode != tmFirstHalf || minute >= 45) return QStringLiteral("後 半");
    return QStringLiteral("前 半");
}

} // namespace

void TSoccerView::drawPeriod(QPainter& p, const TSoccerState& s)
{
    const int minute = s.FClock / 60;
    const bool over = s.FAddedMinutes > 0 || s.FClock >= s.FEndTime || minute >= 90;
    // Past full time the bar stays full. Otherwise it restarts every 45 minutes, so minute 60
    // fills 164 × 15 / 45 = 54 px.
    const int m = over ? 45 : minute % 45;
    const QRect bar(kCx - 82, 80, 164, 28);
    const int filled = 164 * m / 45;
    p.setPen(QPen(Qt::white, 2));
    p.setBrush(Qt::NoBrush);
    p.drawRect(bar.adjusted(0, 0, -1, -1));
    p.fillRect(QRect(bar.left(), bar.top(), filled, bar.height()), Qt::white);
    const QString t = periodText(s);
    const int px = Px(13);
    const int x = kCx - textSize(t, px).width() / 2, y = 85;
    p.save();
    // The text is drawn twice under two clips: teal over the filled part and white over the rest,
    // so it stays readable across the bar's edge.
    p.setClipRect(QRect(bar.left(), 0, filled, kH));
    drawText(p, x, y, t, px, kTeal, true);
    p.setClipRect(QRect(bar.left() + filled, 0, kW, kH));
    drawText(p, x, y, t, px, clWhite, true);
    p.restore();
}

void TSoccerView::drawGoalList(QPainter& p, const TSoccerState& s)
{
    const bool past = s.FTimeMode == tmPastReplay;
    const int px = Px(12);
    for (size_t n = 0; n < s.FGoalLabels.size(); ++n) {
        const QString& label = s.FGoalLabels[n];
        // In a past replay the stored rectangles are used; otherwise the rectangle is worked out
        // from the label.
        const QRect r = past && n < s.FGoalLabelRects.size()
                            ? QRect(s.FGoalLabelRects[n].Left, s.FGoalLabelRects[n].Top,
                                    s.FGoalLabelRects[n].Right - s.FGoalLabelRects[n].Left,
                                    s.FGoalLabelRects[n].Bottom - s.FGoalLabelRects[n].Top)
                            : LabelRect(int(n), label);
        // The label matching FSceneCount is the selected scene and gets a yellow ground with teal
        // text.
        const bool selected = past && int(n) == s.FSceneCount;
        if (selected) p.fillRect(r.adjusted(-2, -1, 2, 1), qc(clYellow));
        drawText(p, r.left(), r.top(), label, px, selected ? kTeal : clWhite);
        // The team mark and the free-kick mark once more over it, in white even on the selected one.
        drawText(p, r.left(), r.top(), label.left(2), px, clWhite, true);
    }
}

} // namespace soccer
