// A synthesized sample for every effect name of the play state, the menu's sounds and the music.
// Effects are short 16-bit WAV files; music and ambience are looping Ogg streams, the cut-scene cues Ogg files
// decoded whole.
#include "tools/databuilder/Builders.h"
#include "tools/databuilder/GameDirectory.h"
#include "tools/databuilder/Sound.h"
#include "tools/databuilder/SoundSettings.h"

#include <cmath>
#include <functional>

namespace
{

constexpr int EFFECT_RATE = 22050;
// For the stereo blasts, the music and the cut-scene cues.
constexpr int WIDE_RATE = 44100;
// The flags are bits and may be combined, with the values SoundEntry describes.
constexpr int VOLUME_CONTROL = 1;
constexpr int FREQUENCY_CONTROL = 2;
constexpr int STREAMED = 16;
constexpr float MUSIC_QUALITY = 0.2f;

enum class WeaponKind { PISTOL, RIFLE, SUBMACHINE_GUN, MACHINE_GUN, GRENADE, LAUNCHER };

struct WeaponSound {
    const char* name;
    WeaponKind kind;
    float pitch; // tells guns of one kind apart
};

// In the order the play state registers them.
const WeaponSound WEAPONS[] = {
    {"bazooka", WeaponKind::LAUNCHER, 1.0f},
    {"dp28", WeaponKind::MACHINE_GUN, 0.9f},
    {"gewehr43", WeaponKind::RIFLE, 1.1f},
    {"limonka", WeaponKind::GRENADE, 1.0f},
    {"luger", WeaponKind::PISTOL, 1.15f},
    {"m1911a1", WeaponKind::PISTOL, 0.9f},
    {"m1garand", WeaponKind::RIFLE, 1.0f},
    {"mg42", WeaponKind::MACHINE_GUN, 1.2f},
    {"model98", WeaponKind::RIFLE, 0.85f},
    {"mp40", WeaponKind::SUBMACHINE_GUN, 1.0f},
    {"nagant", WeaponKind::PISTOL, 1.05f},
    {"ppsh-41", WeaponKind::SUBMACHINE_GUN, 1.2f},
    {"stielhandgranate", WeaponKind::GRENADE, 0.85f},
    {"tommygun", WeaponKind::SUBMACHINE_GUN, 0.85f},
};

// The 32-bit FNV-1a hash, which relies on unsigned overflow wrapping round. A weapon's name thus
// always leads to the same seed, and its noise does not depend on its place in the table.
uint32_t Seed(const String& name)
{
    uint32_t h = 2166136261u;
    for (unsigned char c : name)
        h = (h ^ c) * 16777619u;
    return h;
}

// A gunshot is a burst of noise that darkens over a falling thump. Rifles ring longest, then
// pistols; the automatic guns get a short 0.2 s. Launcher and grenade return early with layers of
// their own, and the launcher ignores the pitch.
Sound Shot(WeaponKind kind, float pitch, uint32_t seed)
{
    float length = kind == WeaponKind::RIFLE ? 0.6f : kind == WeaponKind::PISTOL ? 0.35f : 0.2f;
    float decay = kind == WeaponKind::RIFLE ? 0.09f : kind == WeaponKind::PISTOL ? 0.06f : 0.035f;
    Sound sound(EFFECT_RATE, 1, length);
    if (kind == WeaponKind::LAUNCHER) {
        Sound launch(EFFECT_RATE, 1, 0.9f);
        // This noise brightens from 300 to 3000 Hz and swells before it fades, so it sounds like a
        // rush of gas and not like a crack.
        launch.Mix(launch.NoiseBurst(0.9f, 300.0f, 3000.0f, {0.05f, 0.2f, 0.25f}, seed), 0.0f, 1.0f);
        launch.Mix(launch.Tone(0.3f, 90.0f, 50.0f, Shape::SINE, {0.002f, 0.0f, 0.08f}), 0.0f, 0.8f);
        launch.Normalize(0.9f);
        launch.FadeEnds();
        return launch;
    }
    if (kind == WeaponKind::GRENADE) {
        Sound pin(EFFECT_RATE, 1, 0.5f);
        pin.Mix(pin.Tone(0.05f, 2600.0f * pitch, 2400.0f * pitch, Shape::TRIANGLE, {0.001f, 0.0f, 0.012f}), 0.0f, 0.6f);
        // Starts just after the metallic tick, as the swish of the throwing arm.
        pin.Mix(pin.NoiseBurst(0.4f, 500.0f, 1500.0f, {0.1f, 0.05f, 0.1f}, seed), 0.08f, 0.7f);
        pin.Normalize(0.7f);
        pin.FadeEnds();
        return pin;
    }
    // The pitch shifts only where the glides begin: 1.2 starts the noise at 7200 Hz and the thump
    // at 168 Hz, while the end points stay fixed. The thump decays half as slowly again and so
    // outlasts the crack.
    sound.Mix(sound.NoiseBurst(length, 6000.0f * pitch, 1200.0f, {0.001f, 0.0f, decay}, seed), 0.0f, 1.0f);
    sound.Mix(sound.Tone(length, 140.0f * pitch, 45.0f, Shape::SINE, {0.001f, 0.0f, decay * 1.5f}), 0.0f, 0.9f);
    sound.Normalize(0.95f);
    sound.FadeEnds();
    return sound;
}

// Metal on metal: a bright tick and its short ring.
void Click(Sound& sound, float at, float hz, uint32_t seed)
{
    // Adds to a sound the caller owns and leaves the level alone, so several clicks can share one
    // buffer before it is normalized.
    sound.Mix(sound.NoiseBurst(0.03f, 8000.0f, 3000.0f, {0.0005f, 0.0f, 0.004f}, seed), at, 0.8f);
    sound.Mix(sound.Tone(0.08f, hz, hz * 0.97f, Shape::TRIANGLE, {0.0005f, 0.0f, 0.015f}), at, 0.35f);
}

// Three clicks of rising pitch with a soft rustle after the first. The later two are placed by the
// length: at 0.55 and 0.8 s in a reload of one second, at 0.88 and 1.28 s in the long one. Each
// layer takes its own seed so that the noises differ.
Sound Reload(WeaponKind kind, float pitch, uint32_t seed)
{
    float length = kind == WeaponKind::MACHINE_GUN || kind == WeaponKind::LAUNCHER ? 1.6f : 1.0f;
    Sound sound(EFFECT_RATE, 1, length);
    Click(sound, 0.05f, 1800.0f * pitch, seed);
    sound.Mix(sound.NoiseBurst(0.2f, 1500.0f, 800.0f, {0.05f, 0.05f, 0.05f}, seed + 1), 0.2f, 0.3f);
    Click(sound, length * 0.55f, 2300.0f * pitch, seed + 2);
    Click(sound, length * 0.8f, 2900.0f * pitch, seed + 3);
    sound.Normalize(0.7f);
    sound.FadeEnds();
    return sound;
}

Sound Empty(float pitch, uint32_t seed)
{
    Sound sound(EFFECT_RATE, 1, 0.15f);
    Click(sound, 0.0f, 2100.0f * pitch, seed);
    sound.Normalize(0.6f);
    sound.FadeEnds();
    return sound;
}

// A blast: a crack, a roar that darkens as it fades and a low rumble, slightly different per channel.
Sound Explosion(float length, float size, uint32_t seed)
{
    Sound sound(WIDE_RATE, 2, length);
    // Each side gets its own noise, panned so that the far channel still hears it at 0.4. The
    // differing seeds give the blast its width.
    for (int side = 0; side < 2; ++side) {
        float pan = side == 0 ? -0.6f : 0.6f;
        sound.Mix(sound.NoiseBurst(0.05f, 9000.0f, 4000.0f, {0.0005f, 0.0f, 0.015f}, seed + side), 0.0f, 0.8f, pan);
        // A larger size lowers the starting pitch: 1.4 begins the roar near 1786 Hz and the rumble
        // near 43 Hz. The fall is a quarter of the length, so longer blasts also fade more slowly.
        sound.Mix(sound.NoiseBurst(length, 2500.0f / size, 120.0f, {0.01f, 0.05f, length * 0.25f}, seed + 7 + side),
                  0.0f, 1.0f, pan);
    }
    sound.Mix(sound.Tone(length, 60.0f / size, 28.0f, Shape::SINE, {0.01f, 0.05f, length * 0.3f}), 0.0f, 0.9f);
    sound.Normalize(0.95f);
    sound.FadeEnds();
    return sound;
}

// An engine running steadily: a buzzing fundamental with harmonics and some rattle, one second looped.
Sound Engine(float hz, float rattle, uint32_t seed)
{
    Sound sound(EFFECT_RATE, 1, 1.2f);
    // No rise, and a hold longer than the sound, so the level stays at 1 throughout. A swell or
    // fall would be heard at each turn of the loop.
    Envelope steady{0.0f, 10.0f, 1.0f};
    sound.Mix(sound.Tone(1.2f, hz, hz, Shape::SAW, steady), 0.0f, 0.5f);
    sound.Mix(sound.Tone(1.2f, hz * 2.0f, hz * 2.0f, Shape::SQUARE, steady), 0.0f, 0.15f);
    sound.Mix(sound.NoiseBurst(1.2f, 400.0f, 400.0f, steady, seed), 0.0f, rattle);
    // Leaves exactly one second. A pitch of whole hertz completes whole cycles in that time, so
    // the cross-fade joins tones that are in step. Normalizing comes afterwards because the fold
    // changes the levels, and FadeEnds is left out because it would put a gap in the loop.
    sound.FoldLoop(0.2f);
    sound.Normalize(0.7f);
    return sound;
}

// The envelope follows the length: a cry of one second holds for 0.3 s and falls with a decay of
// 0.25 s. About 7 percent of the level is left at the end, which FadeEnds takes to zero.
Sound Cry(float seconds, float fromHz, float toHz, float formant1, float formant2, uint32_t seed)
{
    Sound sound(EFFECT_RATE, 1, seconds);
    sound.Mix(sound.Cry(seconds, fromHz, toHz, formant1, formant2, {0.03f, seconds * 0.3f, seconds * 0.25f}, seed),
              0.0f, 1.0f);
    sound.Normalize(0.8f);
    sound.FadeEnds();
    return sound;
}

// Two syllables, as in a short call.
Sound Shout(float hz, float formant1, float formant2, uint32_t seed)
{
    Sound sound(EFFECT_RATE, 1, 0.7f);
    sound.Mix(sound.Cry(0.25f, hz, hz * 1.1f, formant1, formant2, {0.02f, 0.1f, 0.06f}, seed), 0.0f, 1.0f);
    // The second syllable starts higher, falls in pitch and moves both resonances down, so it
    // sounds like another vowel. It ends at 0.65 s, inside the 0.7 s buffer.
    sound.Mix(
        sound.Cry(0.35f, hz * 1.15f, hz * 0.85f, formant1 * 0.8f, formant2 * 0.9f, {0.02f, 0.12f, 0.1f}, seed + 1),
        0.3f, 1.0f);
    sound.Normalize(0.8f);
    sound.FadeEnds();
    return sound;
}

// A dull scuff with a short low knock under it; the tone sets the knock's pitch and so tells one
// foot from the other.
Sound Step(uint32_t seed, float tone)
{
    Sound sound(EFFECT_RATE, 1, 0.18f);
    sound.Mix(sound.NoiseBurst(0.18f, 900.0f, 300.0f, {0.003f, 0.0f, 0.03f}, seed), 0.0f, 1.0f);
    sound.Mix(sound.Tone(0.1f, tone, tone * 0.6f, Shape::SINE, {0.002f, 0.0f, 0.02f}), 0.0f, 0.5f);
    sound.Normalize(0.6f);
    sound.FadeEnds();
    return sound;
}

// A bullet striking: a thud and a falling whine.
Sound Ricochet(float hz, uint32_t seed)
{
    Sound sound(EFFECT_RATE, 1, 0.45f);
    sound.Mix(sound.NoiseBurst(0.08f, 5000.0f, 1500.0f, {0.0005f, 0.0f, 0.015f}, seed), 0.0f, 1.0f);
    // The whine drops an octave. It enters 0.03 s after the thud and ends at 0.43 s, before the
    // buffer does.
    sound.Mix(sound.Tone(0.4f, hz, hz * 0.5f, Shape::SINE, {0.01f, 0.05f, 0.1f}), 0.03f, 0.35f);
    sound.Normalize(0.7f);
    sound.FadeEnds();
    return sound;
}

// Plays the given frequencies, in hertz, one after another at even spacing. The extra 0.3 s lets
// the last note ring: four notes at 0.07 give 0.58 s, and the last one ends at 0.56 s.
Sound Chime(const std::vector<float>& notes, float spacing, Shape shape)
{
    Sound sound(EFFECT_RATE, 1, spacing * notes.size() + 0.3f);
    for (size_t i = 0; i < notes.size(); ++i)
        sound.Mix(sound.Tone(0.35f, notes[i], notes[i], shape, {0.003f, 0.0f, 0.08f}), spacing * i, 0.6f);
    sound.Normalize(0.6f);
    sound.FadeEnds();
    return sound;
}

// Wind: slowly breathing low-passed noise, looped.
Sound Wind(int channels, float seconds, float brightness, uint32_t seed)
{
    // The additional second is used up by FoldLoop, so the result lasts the requested time.
    Sound sound(EFFECT_RATE, channels, seconds + 1.0f);
    // A gust lasts 1.5 s and a new one begins every 0.5 s, so up to three overlap and the wind
    // never drops out. Doubling the time numbers the gusts 0, 1, 2 and so on, which gives each its
    // own seed. In stereo the sine moves them from side to side.
    for (float at = 0.0f; at < seconds + 1.0f; at += 0.5f) {
        float pan = channels == 2 ? std::sin(at * 1.7f) * 0.7f : 0.0f;
        sound.Mix(sound.NoiseBurst(1.5f, brightness, brightness * 0.7f, {0.7f, 0.1f, 0.3f}, seed + uint32_t(at * 2)),
                  at, 0.5f, pan);
    }
    sound.FoldLoop(1.0f);
    sound.Normalize(0.5f);
    return sound;
}

// Birds over the wind, for the landing ground.
Sound Countryside(uint32_t seed)
{
    // The wind is already folded and normalized here. The calls are mixed on top at low gain and
    // end by 5.15 s of the 6, so none is cut at the loop point.
    Sound sound = Wind(1, 6.0f, 500.0f, seed);
    float calls[] = {0.4f, 1.9f, 2.2f, 3.7f, 4.9f};
    for (float at : calls) {
        // A rising chirp, answered by a falling one 0.15 s later.
        sound.Mix(sound.Tone(0.12f, 3200.0f, 4100.0f, Shape::SINE, {0.01f, 0.03f, 0.03f}), at, 0.15f);
        sound.Mix(sound.Tone(0.1f, 4000.0f, 3000.0f, Shape::SINE, {0.01f, 0.02f, 0.03f}), at + 0.15f, 0.12f);
    }
    return sound;
}

// Notes as semitones above A 110 Hz.
float Note(int semitone)
{
    // Twelve semitones double the frequency: 12 gives 220 Hz and -12 gives 55 Hz.
    return 110.0f * std::pow(2.0f, semitone / 12.0f);
}

// A looping piece of bars of four beats over a chord sequence (root semitones, minor or major third),
// with pad, bass, a melody from the chord tones and, for the march, a snare.
Sound Music(const std::vector<int>& roots, const std::vector<bool>& minor, float beatSeconds, bool march, uint32_t seed)
{
    // Both lists are read by bar number, so minor needs at least as many entries as roots. No part
    // runs past its own bar, so the piece loops at the bar line without a fold.
    float bar = beatSeconds * 4.0f;
    Sound sound(WIDE_RATE, 2, bar * roots.size());
    for (size_t b = 0; b < roots.size(); ++b) {
        float start = bar * b;
        int third = minor[b] ? 3 : 4;
        // Root, third and fifth; the fifth lies seven semitones up in both major and minor.
        int chord[] = {roots[b], roots[b] + third, roots[b] + 7};
        for (int k = 0; k < 3; ++k) {
            float hz = Note(chord[k] + 12);
            // The pad holds until 0.4 s before the bar ends and has faded to under one percent by
            // then, so chords do not run into each other. The bar must be longer than 0.7 s for
            // the hold to be positive. The three notes are spread left, centre and right.
            sound.Mix(sound.Tone(bar, hz, hz, Shape::TRIANGLE, {0.3f, bar - 0.7f, 0.08f}), start, 0.12f,
                      float(k - 1) * 0.5f);
        }
        for (int beat = 0; beat < 4; ++beat) {
            float at = start + beat * beatSeconds;
            // The root an octave down on the first and third beat, the fifth below the root on the
            // other two.
            float bass = Note(roots[b] + (beat % 2 == 0 ? -12 : -5));
            sound.Mix(sound.Tone(beatSeconds, bass, bass, Shape::SINE, {0.005f, 0.05f, 0.2f}), at, 0.35f);
            // Adding the bar number starts each bar one chord tone further on: the first bar plays
            // tones 0, 1, 2, 0 and the second 1, 2, 0, 1.
            int tone = chord[(beat + b) % 3] + 24;
            float melody = Note(tone);
            sound.Mix(sound.Tone(beatSeconds * 0.9f, melody, melody, Shape::SINE, {0.01f, 0.05f, 0.18f}), at, 0.18f,
                      0.3f);
            // The snare falls between the beats and a low drum on them. This noise is the only use
            // of the seed, so a piece without the march sounds the same for any value.
            if (march) {
                sound.Mix(sound.NoiseBurst(0.15f, 4000.0f, 2000.0f, {0.001f, 0.0f, 0.04f}, seed + b * 4 + beat),
                          at + beatSeconds * 0.5f, 0.25f, -0.2f);
                sound.Mix(sound.Tone(0.2f, 90.0f, 45.0f, Shape::SINE, {0.001f, 0.0f, 0.05f}), at, 0.4f);
            }
        }
    }
    sound.Normalize(0.8f);
    return sound;
}

// A cut-scene cue: a swelling drone with a slow three-note figure.
Sound Cue(int root, uint32_t seed)
{
    constexpr float LENGTH = 9.0f;
    Sound sound(WIDE_RATE, 2, LENGTH);
    // Root, fifth and octave, all an octave lower. Each rises by 0.3 percent over the cue, which
    // keeps the drone from standing still.
    for (int k : {0, 7, 12}) {
        float hz = Note(root + k - 12);
        sound.Mix(sound.Tone(LENGTH, hz, hz * 1.003f, Shape::TRIANGLE, {3.0f, 4.0f, 1.0f}), 0.0f, 0.2f,
                  k == 7 ? -0.4f : 0.4f);
    }
    // Root, minor third and fifth, an octave above the given root. They start at 1.5, 3.7 and 5.9
    // s, and the last one ends before the drone has faded.
    int figure[] = {root + 12, root + 15, root + 19};
    for (int i = 0; i < 3; ++i)
        sound.Mix(sound.Tone(2.0f, Note(figure[i]), Note(figure[i]), Shape::SINE, {0.05f, 0.5f, 0.6f}), 1.5f + 2.2f * i,
                  0.25f);
    sound.Mix(sound.NoiseBurst(LENGTH, 300.0f, 200.0f, {3.0f, 4.0f, 1.0f}, seed), 0.0f, 0.3f);
    sound.Normalize(0.7f);
    // A cue is played once, so it gets longer fades in place of a loop fold.
    sound.FadeEnds(0.05f);
    return sound;
}

// Encodes each sound, puts it in the archive and notes an entry for the settings. The first
// failure stays in ok while the later sounds are still written. It keeps references, so the
// directory and the settings must outlive it.
class SoundWriter
{
public:
    SoundWriter(GameDirectory& directory, LevelSettings& settings) : directory(directory), settings(settings) {}

    void Effect(const String& effect, const Sound& sound, int flags, float volume, float maxDistance)
    {
        // The path comes from the effect's name: "weapon shoot mp40" becomes
        // "game\sfx\weapon_shoot_mp40.wav". Names that differ only in case, or in a space against
        // an underscore, would share a file.
        String fileName = "game\\sfx\\" + FileStem(effect) + ".wav";
        ok = directory.AddArchived(fileName, EncodeWav(sound)) && ok;
        entries.push_back({effect, fileName, flags, volume, maxDistance});
    }

    // An Ogg Vorbis file: streamed when the flags say so, else decoded whole like a WAV file.
    void Ogg(const String& effect, const String& fileName, const Sound& sound, int flags, float volume)
    {
        ok = directory.AddArchived(fileName, EncodeOgg(sound, MUSIC_QUALITY)) && ok;
        // The distance 0 makes these sounds heard everywhere.
        entries.push_back({effect, fileName, flags, volume, 0.0f});
    }

    // Call it once, after the last sound, because the settings receive the entries gathered up to
    // then.
    bool Finish()
    {
        AddSoundSettings(settings, entries);
        return ok;
    }

private:
    static String FileStem(const String& effect)
    {
        String stem = effect;
        for (char& c : stem)
            if (c == ' ')
                c = '_';
        stem.ToLower();
        return stem;
    }

    GameDirectory& directory;
    LevelSettings& settings;
    std::vector<SoundEntry> entries;
    bool ok = true;
};

constexpr float PLAYER = 0.0f; // effects of the player, heard everywhere
// The ranges of enemy cries and bullet hits; gunfire, blasts and shouts carry to FAR.
constexpr float NEAR = 60.0f;
constexpr float FAR = 250.0f;

// Three passes over the table, so the entries come in groups: shots, then reloads, then empty
// clicks. The sound engine is given the effects in that order. The offsets on the seed keep a
// weapon's three sounds from sharing noise.
void WriteWeapons(SoundWriter& writer)
{
    for (const WeaponSound& weapon : WEAPONS) {
        String name = weapon.name;
        writer.Effect("weapon shoot " + name, Shot(weapon.kind, weapon.pitch, Seed(name)), VOLUME_CONTROL, 1.0f,
                      PLAYER);
    }
    for (const WeaponSound& weapon : WEAPONS) {
        String name = weapon.name;
        writer.Effect("weapon reload " + name, Reload(weapon.kind, weapon.pitch, Seed(name) + 11), VOLUME_CONTROL, 0.8f,
                      PLAYER);
    }
    for (const WeaponSound& weapon : WEAPONS) {
        String name = weapon.name;
        writer.Effect("weapon empty " + name, Empty(weapon.pitch, Seed(name) + 23), VOLUME_CONTROL, 0.8f, PLAYER);
    }
}

void WriteCombat(SoundWriter& writer)
{
    // Length and size grow together here, from the crate's short, bright burst to the oil barrel's
    // long, dark one.
    writer.Effect("explosion limonka", Explosion(1.6f, 1.0f, 101), VOLUME_CONTROL, 1.0f, FAR);
    writer.Effect("explosion stielhandgranate", Explosion(1.7f, 1.1f, 102), VOLUME_CONTROL, 1.0f, FAR);
    writer.Effect("explosion oilbarrel", Explosion(2.2f, 1.4f, 103), VOLUME_CONTROL, 1.0f, FAR);
    writer.Effect("explosion crate", Explosion(1.0f, 0.7f, 104), VOLUME_CONTROL, 0.8f, FAR);
    writer.Effect("explosion rocket", Explosion(1.8f, 1.2f, 105), VOLUME_CONTROL, 1.0f, FAR);
    // Enemy weapons reuse the player's gunshot recipe with pitches of their own and fixed seeds.
    writer.Effect("enemy shoot mg", Shot(WeaponKind::MACHINE_GUN, 1.05f, 201), VOLUME_CONTROL, 0.9f, FAR);
    writer.Effect("enemy shoot smg", Shot(WeaponKind::SUBMACHINE_GUN, 0.95f, 202), VOLUME_CONTROL, 0.9f, FAR);
    writer.Effect("enemy shoot sniper", Shot(WeaponKind::RIFLE, 0.8f, 203), VOLUME_CONTROL, 1.0f, FAR);
    writer.Effect("enemy shoot grenade", Shot(WeaponKind::GRENADE, 0.9f, 204), VOLUME_CONTROL, 0.8f, NEAR);
    writer.Effect("enemy shoot bazooka", Shot(WeaponKind::LAUNCHER, 0.9f, 205), VOLUME_CONTROL, 1.0f, FAR);
    // Engines change pitch with speed and fall silent out of range.
    int engineFlags = VOLUME_CONTROL | FREQUENCY_CONTROL;
    writer.Effect("motor tank", Engine(32.0f, 0.5f, 301), engineFlags, 1.0f, 100.0f);
    writer.Effect("motor truck", Engine(45.0f, 0.3f, 302), engineFlags, 0.9f, 80.0f);
    writer.Effect("motor kuebelwagen", Engine(60.0f, 0.2f, 303), engineFlags, 0.9f, 80.0f);
    // The whine climbs from 1750 Hz for the first hit to 2800 Hz for the fourth.
    for (int i = 1; i <= 4; ++i)
        writer.Effect(FormatString("bullet hit %d", i), Ricochet(1400.0f + 350.0f * i, 400 + i), VOLUME_CONTROL, 0.7f,
                      NEAR);
    writer.Effect("tank shot", Explosion(1.4f, 1.3f, 501), VOLUME_CONTROL, 1.0f, FAR);
    writer.Effect("tank explosion", Explosion(2.6f, 1.6f, 502), VOLUME_CONTROL, 1.0f, FAR);
    writer.Effect("truck explosion", Explosion(2.3f, 1.4f, 503), VOLUME_CONTROL, 1.0f, FAR);
    writer.Effect("kuebelwagen explosion", Explosion(2.0f, 1.2f, 504), VOLUME_CONTROL, 1.0f, FAR);
}

void WriteVoices(SoundWriter& writer)
{
    // Vowel resonances of "ah", "oh", "eh" and "uh".
    const float formants[4][2] = {{750.0f, 1200.0f}, {500.0f, 900.0f}, {550.0f, 1800.0f}, {450.0f, 1100.0f}};
    for (int i = 1; i <= 4; ++i) {
        // The remainder walks through the four vowels from "oh" on: i = 1 picks the second row and
        // i = 4 comes back to the first.
        const float* f = formants[i % 4];
        writer.Effect(FormatString("enemy dies %d", i), Cry(1.0f, 150.0f + 12.0f * i, 80.0f, f[0], f[1], 600 + i),
                      VOLUME_CONTROL, 1.0f, NEAR);
    }
    // Eight cries share four vowels, so hits 1 and 5 have the same one but start 36 Hz apart.
    for (int i = 1; i <= 8; ++i) {
        const float* f = formants[i % 4];
        writer.Effect(FormatString("enemy hit %d", i), Cry(0.3f, 170.0f + 9.0f * i, 130.0f, f[0], f[1], 700 + i),
                      VOLUME_CONTROL, 1.0f, NEAR);
    }
    for (int i = 1; i <= 6; ++i) {
        const float* f = formants[i % 4];
        writer.Effect(FormatString("enemy shouts %d", i), Shout(190.0f + 14.0f * i, f[0], f[1], 800 + i),
                      VOLUME_CONTROL, 1.0f, FAR);
    }
    // Fifteen calls starting between 167 and 265 Hz; the first resonance is raised by 5 percent,
    // which sets them apart from the enemy's other shouts.
    for (int i = 1; i <= 15; ++i) {
        const float* f = formants[i % 4];
        writer.Effect(FormatString("player detected %d", i), Shout(160.0f + 7.0f * i, f[0] * 1.05f, f[1], 900 + i),
                      VOLUME_CONTROL, 1.0f, FAR);
    }
    for (int i = 1; i <= 3; ++i)
        writer.Effect(FormatString("player hit %d", i),
                      Cry(0.3f, 130.0f + 10.0f * i, 100.0f, 500.0f, 1000.0f, 1000 + i), VOLUME_CONTROL, 1.0f, PLAYER);
    writer.Effect("player dies 1", Cry(1.4f, 140.0f, 70.0f, 700.0f, 1100.0f, 1010), VOLUME_CONTROL, 1.0f, PLAYER);
    writer.Effect("player step 1", Step(1101, 110.0f), VOLUME_CONTROL, 0.5f, PLAYER);
    writer.Effect("player step 2", Step(1102, 95.0f), VOLUME_CONTROL, 0.5f, PLAYER);
}

void WriteInterface(SoundWriter& writer)
{
    // A major chord rising to the octave signals success; the refusal below is a buzzing step down
    // by one semitone.
    writer.Effect("powerup taken", Chime({Note(27), Note(31), Note(34), Note(39)}, 0.07f, Shape::SINE), VOLUME_CONTROL,
                  0.8f, PLAYER);
    writer.Effect("powerup not taken", Chime({Note(10), Note(9)}, 0.12f, Shape::SQUARE), VOLUME_CONTROL, 0.5f, PLAYER);
    Sound click(EFFECT_RATE, 1, 0.12f);
    click.Mix(click.Tone(0.1f, 1500.0f, 900.0f, Shape::TRIANGLE, {0.001f, 0.0f, 0.02f}), 0.0f, 1.0f);
    click.Normalize(0.6f);
    click.FadeEnds();
    // Registered under its own name like an effect, but the file name is given in full since Ogg
    // does not derive one.
    writer.Ogg("menuclick", "game\\sfx\\menuclick.ogg", click, VOLUME_CONTROL, 1.0f);
    Sound over(EFFECT_RATE, 1, 0.1f);
    over.Mix(over.Tone(0.08f, 2400.0f, 2600.0f, Shape::SINE, {0.005f, 0.0f, 0.02f}), 0.0f, 1.0f);
    over.Normalize(0.35f);
    over.FadeEnds();
    writer.Ogg("menuover", "game\\sfx\\menuover.ogg", over, VOLUME_CONTROL, 1.0f);
}

void WriteMusicAndAmbience(SoundWriter& writer)
{
    int streamed = STREAMED | VOLUME_CONTROL;
    // Eight bars of 2.48 s, close to 20 s before the march repeats.
    writer.Ogg(
        "music", "game\\music\\level.ogg",
        Music({5, 1, 8, 3, 5, 10, 0, 0}, {true, false, false, false, true, true, false, false}, 0.62f, true, 1201),
        streamed, 0.8f);
    writer.Ogg("ambient", "game\\music\\ambient.ogg", Wind(2, 12.0f, 350.0f, 1202), streamed, 0.6f);
    // These three are built as loops but stored as WAV files, without the streaming flag.
    writer.Effect("L1 ambient airplane", Engine(75.0f, 0.6f, 1203), VOLUME_CONTROL, 0.8f, PLAYER);
    writer.Effect("L1 ambient parachute", Wind(1, 4.0f, 1200.0f, 1204), VOLUME_CONTROL, 0.8f, PLAYER);
    writer.Effect("L1 ambient ground", Countryside(1205), VOLUME_CONTROL, 0.7f, PLAYER);
    // The play state plays a cut-scene's cue once, which only a sample decoded whole can do.
    for (int i = 1; i <= 4; ++i)
        writer.Ogg(FormatString("z_cutscene_%d", i), FormatString("game\\sfx\\z_cutscene_%d.ogg", i),
                   Cue(i * 2 - 2, 1300 + i), VOLUME_CONTROL, 1.0f);
}

// The menu loads its music itself, by file name.
bool WriteMenuMusic(GameDirectory& directory)
{
    // Eight bars of 3 s without drums. The file goes straight into the archive and gets no entry,
    // so the sound settings do not list it.
    Sound music =
        Music({0, 8, 3, 10, 0, 8, 10, 10}, {true, false, false, false, true, false, false, false}, 0.75f, false, 1401);
    return directory.AddArchived("game\\music\\menu.ogg", EncodeOgg(music, MUSIC_QUALITY));
}

} // namespace

// The writers only gather entries; Finish has to come after them, since it is what passes the list
// on to the level settings.
bool BuildSounds(GameDirectory& directory, LevelSettings& settings)
{
    SoundWriter writer(directory, settings);
    WriteMusicAndAmbience(writer);
    WriteWeapons(writer);
    WriteCombat(writer);
    WriteVoices(writer);
    WriteInterface(writer);
    return WriteMenuMusic(directory) && writer.Finish();
}
