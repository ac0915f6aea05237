// Reading a comic strip from its level file, playing its phrases and moving its pictures,
// and drawing the typed text with its softly fading tail.
#include "CComicsPlayer.h"

#include "ComicsHost.h"
#include "ComicsText.h"

#include "game/base/FloatHelpers.h"
#include "game/base/TextPieces.h"
#include "game/base/UIScale.h"

#include "core/StringHelpers.h"
#include "graphics/Color.h"
#include "graphics/Font.h"
#include "graphics/Graphics.h"
#include "graphics/Image.h"
#include "graphics/Transform.h"
#include "platform/system/DebugOutput.h"
#include "resources/XMLParser.h"

#include <cmath>

namespace Dudi
{

namespace
{

// Letters typed per second.
constexpr float kTypingRate = 15.0f;
// Characters after the typed ones that fade in ahead of the pen.
constexpr int kTailLength = 6;

float Distance(float x1, float y1, float x2, float y2)
{
    return std::hypot(x2 - x1, y2 - y1);
}

// Points into the element's own attribute map, so the pointer is good only while that element is
// unchanged; null when the attribute is absent.
const std::wstring* Attribute(const XMLElement& element, const wchar_t* name)
{
    auto found = element.mAttributes.find(name);
    return found == element.mAttributes.end() ? nullptr : &found->second;
}

// Two numbers, taken only when there are exactly two.
bool ReadPair(const XMLElement& element, const wchar_t* name, float& a, float& b)
{
    // On a missing attribute or a count other than two, a and b keep what they held: pos "10 20
    // 30" leaves x, y, startX and startY at 0.
    const std::wstring* value = Attribute(element, name);
    if (!value)
        return false;
    const std::vector<std::wstring> parts = SplitBySpaces(*value);
    if (parts.size() != 2)
        return false;
    a = ReadFloat(parts[0]);
    b = ReadFloat(parts[1]);
    return true;
}

} // namespace

CComicsPlayer::CComicsPlayer(ComicsHost& host, const std::string& levelFile,
                             const std::wstring& section)
    : mHost(host), mFont(ScaledFont(host, "FONT_TEXT_COMICS")), mLevelFile(levelFile),
      mSection(section)
{
    // Loading happens here, so phrases and pictures are ready before the first Update or Draw.
    Load();
}

Image* CComicsPlayer::Picture(const std::string& path)
{
    Image* image = mHost.GetImage(path);
    if (!image)
        platform::DebugOutput("Level file " + mLevelFile + ": the comic picture " + path +
                              " cannot be loaded; nothing is drawn for it\n");
    return image;
}

void CComicsPlayer::Load()
{
    XMLParser parser;
    // An unreadable file leaves no phrases, and the first active Update then reports the end.
    if (!parser.OpenFile(mLevelFile))
        return;
    // Elements are matched by the path of their parent, so a Phrase counts only directly under
    // Root_Element/<section>, and Particles only under that section's Phrase/BackgroundObject.
    const std::wstring root = L"Root_Element";
    const std::wstring inSection = root + L"/" + mSection;
    const std::wstring inPhrase = inSection + L"/Phrase";
    const std::wstring inPhraseObject = inPhrase + L"/BackgroundObject";

    // Only strip-wide objects read change_after_phrase; an object inside a phrase keeps -1, which
    // UpdateObjects treats as already past its change point.
    auto readObject = [this](const XMLElement& element, bool sectionObject)
    {
        ComicsObject object;
        if (const std::wstring* name = Attribute(element, L"name"))
            object.image = Picture(WStringToString(*name));
        if (const std::wstring* gift = Attribute(element, L"gift"))
            object.gift = ReadInt(*gift) != 0;
        if (const std::wstring* change = Attribute(element, L"name_change"))
            object.changeImage = Picture(WStringToString(*change));
        if (ReadPair(element, L"pos", object.x, object.y))
        {
            object.startX = object.x;
            object.startY = object.y;
        }
        // Without posToMove the target stays (-1, -1) and the object stands still.
        ReadPair(element, L"posToMove", object.targetX, object.targetY);
        if (const std::wstring* speed = Attribute(element, L"moveSpeed"))
            object.moveSpeed = ReadFloat(*speed);
        if (sectionObject)
        {
            if (const std::wstring* after = Attribute(element, L"change_after_phrase"))
                object.changeAfterPhrase = ReadInt(*after);
        }
        return object;
    };

    XMLElement element;
    while (parser.NextElement(&element))
    {
        // Only opening tags carry attributes; end tags and text are passed over.
        if (element.mType != XML_START)
            continue;
        const std::wstring& name = element.mValue;
        if (element.mSection == root && name == mSection)
        {
            // The section's own tag carries the settings of the help bubble shown at the end of
            // the strip.
            if (const std::wstring* text = Attribute(element, L"help_text"))
                mHelpText = mHost.GetText(ReadInt(*text));
            // Only the presence of the attribute counts; its value is ignored.
            if (Attribute(element, L"help_text_win_competition"))
                mCompetitionFont = true;
            if (const std::wstring* top = Attribute(element, L"help_text_pos"))
                mHelpTop = ReadInt(*top);
        }
        else if (element.mSection == inSection && name == L"Phrase")
        {
            ComicsPhrase phrase;
            if (const std::wstring* text = Attribute(element, L"text"))
            {
                const int id = ReadInt(*text);
                // Id -1 gives a single space, a phrase that types one letter and then just waits;
                // a phrase without text stays empty and starts its wait at the first update, since
                // 0.01 * 15 already exceeds 0.
                phrase.text = id == -1 ? std::wstring(L" ") : mHost.GetText(id);
            }
            if (const std::wstring* place = Attribute(element, L"draw_pos"))
            {
                const std::vector<std::wstring> parts = SplitBySpaces(*place);
                // Anything but exactly three numbers leaves the place and the width at 0.
                if (parts.size() == 3)
                {
                    phrase.x = ReadInt(parts[0]);
                    phrase.y = ReadInt(parts[1]);
                    phrase.width = ReadInt(parts[2]);
                }
            }
            if (const std::wstring* wait = Attribute(element, L"afterPhraseWait"))
                phrase.afterPhraseWait = ReadFloat(*wait);
            mPhrases.push_back(std::move(phrase));
        }
        else if (element.mSection == inSection && name == L"BackgroundObject")
        {
            mObjects.push_back(readObject(element, true));
        }
        else if (element.mSection == inPhrase && name == L"BackgroundObject" && !mPhrases.empty())
        {
            mPhrases.back().objects.push_back(readObject(element, false));
        }
        else if (element.mSection == inPhraseObject && name == L"Particles" && !mPhrases.empty() &&
                 !mPhrases.back().objects.empty())
        {
            ComicsParticle particle;
            if (const std::wstring* file = Attribute(element, L"name"))
                particle.name = WStringToString(*file);
            if (const std::wstring* sound = Attribute(element, L"sound"))
                particle.sound = WStringToString(*sound);
            ReadPair(element, L"pos", particle.x, particle.y);
            mPhrases.back().objects.back().particles.push_back(std::move(particle));
        }
    }
}

bool CComicsPlayer::Update()
{
    // An inactive window freezes the strip: no timer, no movement and no ending.
    if (!mHost.IsActive())
        return false;
    // After EndOfPhrases has shown a help bubble, the index is already past the end, so this
    // reports the end at the next active update.
    if (mSkip || mPhraseIndex >= mPhrases.size())
        return true;

    // Pictures move and fade during both the typing and the waiting stage.
    UpdatePhraseObjects();
    UpdateObjects();

    ComicsPhrase& phrase = mPhrases[mPhraseIndex];
    // mWaiting 0 types the phrase; 1 holds it whole for mCurrentWait seconds.
    if (mWaiting == 0)
    {
        // A negative afterPhraseWait, the default, keeps the wait of the phrase before, or 5 s for
        // the first phrase.
        if (phrase.afterPhraseWait >= 0)
            mCurrentWait = phrase.afterPhraseWait;
        mTimer += 0.01f;
        // Typing ends once the time has room for every letter: 30 letters at 15 a second take
        // about 2 s, some 200 updates. The huge timer set by EndWait passes this test at once.
        if (mTimer * kTypingRate > float(phrase.text.size()))
        {
            mWaiting = 1;
            mTimer = 0;
        }
    }
    // Not an else: the wait starts counting in the same update in which typing ends.
    if (mWaiting == 1)
    {
        mTimer += 0.01f;
        // The timer was reset when typing ended, so one click ends the typing and a second click
        // ends the wait.
        if (mTimer > mCurrentWait)
        {
            ++mPhraseIndex;
            mTimer = 0;
            mWaiting = 0;
            // The last phrase's wait leads to EndOfPhrases, with the index left past the end.
            if (mPhraseIndex >= mPhrases.size())
                return EndOfPhrases();
        }
    }
    return false;
}

void CComicsPlayer::UpdatePhraseObjects()
{
    // Update has already checked that the index is in range.
    std::vector<ComicsObject>& objects = mPhrases[mPhraseIndex].objects;
    for (size_t i = 0; i < objects.size(); ++i)
    {
        ComicsObject& object = objects[i];
        if (!object.HasTarget())
            continue;
        // A gift with a target is not moved here; UpdateObjects flies it once it is among the
        // strip's own pictures.
        if (object.gift)
        {
            // A gift leaves its phrase for the strip's own pictures, one per update.
            mObjects.push_back(object);
            objects.erase(objects.begin() + long(i));
            // Returning right after the erase keeps the loop off shifted indices; the phrase's
            // other objects wait for the next update.
            return;
        }
        // moveSpeed is in layout units a second: the default 100 gives 1 unit an update.
        const float step = object.moveSpeed / 100;
        if (step > Distance(object.x, object.y, object.targetX, object.targetY))
        {
            object.x = object.targetX;
            object.y = object.targetY;
            object.targetX = -1;
            object.targetY = -1;
            Burst(object);
            object.particles.clear();
        }
        else
        {
            const Vector2 along =
                NormalizeVector2(Vector2(object.targetX - object.x, object.targetY - object.y));
            object.x += along.x * step;
            object.y += along.y * step;
        }
    }
}

void CComicsPlayer::Burst(const ComicsObject& object)
{
    // Each particle makes an emitter at its own position, not the object's, with the shared
    // win_competition picture; a sound plays only when one is named.
    for (const ComicsParticle& particle : object.particles)
    {
        mHost.AddEmitter(particle.name, mHost.GetImage("images/particles/win_competition"),
                         particle.x, particle.y);
        if (!particle.sound.empty())
            mHost.PlaySound(particle.sound, 0);
    }
}

void CComicsPlayer::UpdateObjects()
{
    const int index = int(mPhraseIndex);
    for (ComicsObject& object : mObjects)
    {
        // A fade starts once its phrase is past, or within its phrase after 2 s of the current
        // typing or wait timer, and then keeps going because alpha below 255 holds it on; -1
        // counts as past from the first phrase.
        bool fade = object.changeAfterPhrase < index ||
                    (object.changeAfterPhrase == index && (mTimer > 2.0f || object.alpha != 255));
        // A flying gift keeps its full picture until it lands.
        if (object.gift && object.HasTarget())
            fade = false;
        // Only objects with a change picture fade, by 2.55 an update, so 255 to 0 takes 100
        // updates, 1 s.
        if (fade && object.changeImage)
            object.alpha = Clamp(object.alpha - 2.55f, 0, 255);

        if (!object.HasTarget())
            continue;
        // Starts slowly, nearly stops half way and speeds up toward the end.
        const float left = Distance(object.x, object.y, object.targetX, object.targetY);
        const float total = Distance(object.startX, object.startY, object.targetX, object.targetY);
        // Progress is the share of the path covered: start (0, 0), target (100, 0) and x 30 give
        // 0.3. A zero-length path counts as done.
        const float progress = total > 0 ? 1 - left / total : 1;
        // A progress of exactly 0.4 matches no band and leaves the factor as it is. The factor
        // starts at 0, so the object eases off its start.
        if (progress < 0.4f)
            object.speedFactor = Approach(object.speedFactor, 1.0f, 0.003f);
        else if (progress > 0.4f && progress < 0.6f)
            object.speedFactor = Approach(object.speedFactor, 0.1f, 0.008f);
        else if (progress >= 0.6f)
            object.speedFactor = Approach(object.speedFactor, 2.0f, 0.008f);
        // Like the step in UpdatePhraseObjects but scaled by the eased factor; arriving here fires
        // no particles.
        const float speed = object.speedFactor * object.moveSpeed / 100;
        if (speed > left)
        {
            object.x = object.targetX;
            object.y = object.targetY;
            object.targetX = -1;
            object.targetY = -1;
        }
        else
        {
            const Vector2 along =
                NormalizeVector2(Vector2(object.targetX - object.x, object.targetY - object.y));
            object.x += along.x * speed;
            object.y += along.y * speed;
        }
    }
}

bool CComicsPlayer::EndOfPhrases()
{
    // With tips switched off there is no bubble, and the strip ends at once.
    if (mHost.TipsDisabled())
        mHelpText.clear();
    if (mHelpText.empty())
        return true;
    mHost.ShowHelpBubble(mHost.GetImage("images/help/Help_big"), mHelpText, mHelpTop,
                         mCompetitionFont);
    // Cleared so the bubble shows only once; the index check in Update ends the strip on the
    // following update.
    mHelpText.clear();
    return false;
}

void CComicsPlayer::Draw(Graphics* g)
{
    if (mPhrases.empty())
        return;
    // Past the end the index is clamped to the last phrase, which stays up under the help bubble.
    const ComicsPhrase& phrase = mPhrases[std::min<size_t>(mPhraseIndex, mPhrases.size() - 1)];
    // Drawn back to front: the strip's pictures, then the phrase's own pictures at full alpha,
    // then the text.
    for (const ComicsObject& object : mObjects)
        DrawObject(g, object);
    const float s = gUIScale;
    for (const ComicsObject& object : phrase.objects)
    {
        // Phrase gifts are skipped here; they are drawn after they move to the strip's pictures.
        if (!object.gift && object.image)
            g->DrawImageStretched(object.image, int(object.x * s), int(object.y * s),
                                  int(object.image->GetWidth() * s),
                                  int(object.image->GetHeight() * s));
    }
    DrawText(g, phrase);
}

void CComicsPlayer::DrawObject(Graphics* g, const ComicsObject& object)
{
    const float s = gUIScale;
    auto stretched = [g, s](Image* image, float x, float y)
    {
        g->DrawImageStretched(image, int(x * s), int(y * s), int(image->GetWidth() * s),
                              int(image->GetHeight() * s));
    };
    // Below full alpha the object cross-fades: at alpha 100 its picture shows at 100 and the
    // change picture at 155.
    if (object.alpha < 255)
    {
        Image* change = object.changeImage;
        // Colorizing makes the alpha of SetColor apply to the pictures; it is switched off again
        // before returning.
        g->SetColorizeImages(true);
        if (object.gift)
        {
            // A gift shows only its change picture, centred on its position.
            if (change)
            {
                g->SetColor(Color(255, 255, 255, int(255 - object.alpha)));
                stretched(change, object.x - change->GetWidth() / 2.0f,
                          object.y - change->GetHeight() / 2.0f);
            }
        }
        else
        {
            if (object.alpha > 0 && object.image)
            {
                g->SetColor(Color(255, 255, 255, int(object.alpha)));
                stretched(object.image, object.x, object.y);
            }
            if (change)
            {
                g->SetColor(Color(255, 255, 255, int(255 - object.alpha)));
                stretched(change, object.x, object.y);
            }
        }
        g->SetColorizeImages(false);
        return;
    }
    if (!object.image)
        return;
    // A gift at full alpha is drawn only while it flies; a landed gift at full alpha draws
    // nothing.
    if (!object.gift)
    {
        stretched(object.image, object.x, object.y);
        return;
    }
    if (!object.HasTarget())
        return;
    // A gift grows out of its start and shrinks into its target.
    const float fromStart = Distance(object.startX, object.startY, object.x, object.y);
    const float toTarget = Distance(object.x, object.y, object.targetX, object.targetY);
    // The scale grows over the first 100 units and shrinks over the last 100: 40 units from the
    // start gives 0.4. On a path shorter than 200 units the start side decides first.
    float t = 1;
    if (fromStart < 100)
        t = fromStart / 100;
    else if (toTarget < 100)
        t = toTarget / 100;
    // At the very start the scale is 0, and nothing is drawn.
    if (t == 0)
        return;
    Transform transform;
    transform.Scale(s * t, s * t);
    g->DrawImageTransform(object.image, transform, object.x * s, object.y * s);
}

int CComicsPlayer::NextWordWidth(const std::wstring& text, size_t index)
{
    // Only a space that is not the text's last character starts a word. The word runs to the next
    // space or line break, and its width includes the space, so a line breaks before a word that
    // would cross the phrase width.
    if (index + 1 >= text.size() || text[index] != L' ')
        return 0;
    std::wstring word = L" ";
    for (size_t i = index + 1; i + 1 < text.size() && text[i] != L' ' && text[i] != L'\n'; ++i)
        word += text[i];
    return mFont ? mFont->StringWidth(word) : 0;
}

void CComicsPlayer::DrawText(Graphics* g, const ComicsPhrase& phrase)
{
    // Without the font, no text is drawn.
    if (!mFont)
        return;
    const float s = gUIScale;
    const float left = s * phrase.x;
    const float top = s * phrase.y;
    const size_t length = phrase.text.size();
    // Past the last phrase the strip still stands (under its closing bubble, which pauses
    // the board) and shows that phrase whole, not typing it anew from nothing.
    const bool whole = mWaiting != 0 || mPhraseIndex >= mPhrases.size();
    // At 0.5 s into typing, the count is 7.5 and 7 letters are solid. Once the phrase is whole,
    // all letters are solid and none is left for the tail.
    const float count = whole ? float(length) : std::min(float(length), mTimer * kTypingRate);
    const size_t shown = size_t(count);

    g->SetFont(mFont);
    float penX = 0;
    float penY = 0;
    // The typed text steps down a fixed 20 units a line, the tail by the font's spacing.
    auto drawAt = [&](size_t i, bool tailLine)
    {
        const wchar_t c = phrase.text[i];
        g->DrawString(std::wstring(1, c), int(left + penX), int(top + penY));
        penX += float(mFont->CharWidth(c));
        // After each letter the line breaks when the next word, measured from a space, would reach
        // the scaled phrase width, or at a line break.
        if (float(NextWordWidth(phrase.text, i)) + penX >= s * phrase.width || c == L'\n')
        {
            penX = 0;
            penY = tailLine ? penY + float(mFont->GetLineSpacing()) : float(int(penY)) + 20 * s;
        }
    };

    g->SetColor(Color(0, 0, 0, 255));
    for (size_t i = 0; i < shown; ++i)
        drawAt(i, false);

    // The tail has 6 letters fading from edge toward 0; at full edge their alphas are 255, 213,
    // 170, 128, 85 and 43.
    int tail = kTailLength;
    int edge = 255;
    // While fewer than 6 letters are typed, the tail is that short and fainter: a count of 3 gives
    // 3 letters starting at 127. A count of 0 gives none, so the loop never divides by a zero
    // tail.
    if (count < kTailLength)
    {
        tail = int(count);
        edge = int(count * 255 / kTailLength);
    }
    // The tail continues from the pen position where the typed text stopped.
    for (int l = 0; l < tail && shown + size_t(l) < length; ++l)
    {
        g->SetColor(Color(0, 0, 0, edge - (l * edge) / tail));
        drawAt(shown + size_t(l), true);
    }
}

} // namespace Dudi
