#!/usr/bin/env python3
"""Synthesises the game's sound cues and its home music.

Everything is made here from sine partials, noise and envelopes, with the standard library
only, so the output is ours and reproducible (a fixed seed drives the noise). Cues are
short mono WAV files; the music loop is encoded to OGG Vorbis with oggenc (vorbis-tools,
installed by tools/audio/setup.sh) and falls back to WAV without it.

    tools/audio/generate.py [--out content/audio] [--list]

The cues are mixed against each other by ear: taps and clicks sit low, the match and the
win stand out, the music stays under everything.
"""
import argparse
import math
import os
import random
import shutil
import struct
import subprocess
import sys
import tempfile
import wave

RATE = 22050
TAU = 2 * math.pi


def note(name):
    """Frequency of a note name such as 'A4' or 'C#5'."""
    names = {"C": -9, "D": -7, "E": -5, "F": -4, "G": -2, "A": 0, "B": 2}
    semitone = names[name[0]]
    rest = name[1:]
    if rest.startswith("#"):
        semitone += 1
        rest = rest[1:]
    elif rest.startswith("b"):
        semitone -= 1
        rest = rest[1:]
    octave = int(rest)
    return 440.0 * 2 ** ((semitone + (octave - 4) * 12) / 12)


def silence(seconds):
    return [0.0] * int(seconds * RATE)


def mix(into, sound, at=0.0, gain=1.0):
    start = int(at * RATE)
    need = start + len(sound)
    if len(into) < need:
        into.extend([0.0] * (need - len(into)))
    for i, s in enumerate(sound):
        into[start + i] += s * gain
    return into


def envelope(n, attack, decay, curve=4.0):
    """Fast attack, exponential-ish decay over n samples."""
    a = max(1, int(attack * RATE))
    out = []
    for i in range(n):
        if i < a:
            out.append(i / a)
        else:
            t = (i - a) / max(1, n - a)
            out.append(math.exp(-curve * t * (1.0 / max(decay, 1e-3))) * (1 - t) ** 0.5)
    return out


def tone(freq, seconds, partials=((1, 1.0),), attack=0.005, decay=1.0, curve=4.0, glide=0.0, vibrato=0.0):
    """A pitched tone: sine partials (ratio, amplitude), an optional glide (octaves over
    its length) and a gentle vibrato."""
    n = int(seconds * RATE)
    env = envelope(n, attack, decay, curve)
    out = []
    phases = [0.0] * len(partials)
    for i in range(n):
        t = i / RATE
        f = freq * 2 ** (glide * i / n) * (1 + vibrato * math.sin(TAU * 5.5 * t))
        s = 0.0
        for k, (ratio, amp) in enumerate(partials):
            phases[k] += TAU * f * ratio / RATE
            s += amp * math.sin(phases[k])
        out.append(s * env[i])
    return out


def noise(seconds, rng, attack=0.002, decay=1.0, curve=5.0, lowpass=0.3, highpass=0.0):
    """Filtered white noise: one-pole low-pass (0..1, higher is brighter), optional high-pass."""
    n = int(seconds * RATE)
    env = envelope(n, attack, decay, curve)
    out = []
    low = 0.0
    prev_in = 0.0
    prev_out = 0.0
    for i in range(n):
        x = rng.uniform(-1, 1)
        low += lowpass * (x - low)
        y = low
        if highpass > 0:
            hp = highpass * (prev_out + y - prev_in)
            prev_in = y
            prev_out = hp
            y = hp
        out.append(y * env[i])
    return out


def normalise(sound, peak):
    top = max((abs(s) for s in sound), default=0)
    if top <= 0:
        return sound
    return [s * peak / top for s in sound]


def fade_edges(sound, seconds=0.004):
    n = min(len(sound) // 2, int(seconds * RATE))
    for i in range(n):
        g = i / n
        sound[i] *= g
        sound[-1 - i] *= g
    return sound


BELL = ((1, 1.0), (2.76, 0.35), (5.4, 0.12))
WOOD = ((1, 1.0), (2.0, 0.25), (3.0, 0.1))
SOFT = ((1, 1.0), (2.0, 0.15))
PLUCK = ((1, 1.0), (2.0, 0.4), (3.0, 0.2), (4.0, 0.08))


def click(rng, freq=1400, gain=1.0):
    s = tone(freq, 0.06, WOOD, attack=0.001, decay=0.25, curve=6)
    mix(s, noise(0.03, rng, decay=0.2, lowpass=0.5), gain=0.25)
    return [x * gain for x in s]


def chord(names, seconds, partials, spread=0.0, **kw):
    out = []
    for k, name in enumerate(names):
        mix(out, tone(note(name), seconds, partials, **kw), at=k * spread)
    return out


def arpeggio(names, step, seconds, partials, **kw):
    return chord(names, seconds, partials, spread=step, **kw)


def make_cues(rng):
    """Cue address (under audio/) -> (samples, peak). Peaks set the mix."""
    cues = {}

    # Tiles.
    cues["sfx/select_first"] = (tone(note("E6"), 0.09, WOOD, attack=0.001, decay=0.3, curve=6), 0.32)
    cues["sfx/select_second"] = (tone(note("A6"), 0.09, WOOD, attack=0.001, decay=0.3, curve=6), 0.32)
    blocked = tone(note("C3"), 0.16, ((1, 1.0), (1.5, 0.5)), attack=0.002, decay=0.5, glide=-0.3)
    mix(blocked, noise(0.05, rng, lowpass=0.15), gain=0.4)
    cues["sfx/tap_blocked_tile"] = (blocked, 0.36)
    # Two tiles slam together, then a bright chime.
    match = noise(0.05, rng, lowpass=0.25, decay=0.2)
    mix(match, tone(note("G5"), 0.5, BELL, decay=0.6), at=0.01, gain=0.8)
    mix(match, tone(note("D6"), 0.45, BELL, decay=0.6), at=0.05, gain=0.5)
    cues["sfx/tiles_matched"] = (match, 0.6)
    # The deal: a quick shower of little clacks.
    deal = []
    for k in range(14):
        mix(deal, click(rng, freq=rng.uniform(900, 1800), gain=rng.uniform(0.4, 1.0)), at=k * 0.035)
    cues["sfx/tiles_distributed"] = (deal, 0.4)

    # Entering and leaving a board.
    cues["sfx/gameplay_enter"] = (arpeggio(["C5", "E5", "G5"], 0.07, 0.5, SOFT, decay=0.5), 0.35)
    cues["sfx/gameplay_exit"] = (arpeggio(["G5", "E5", "C5"], 0.06, 0.45, SOFT, decay=0.5), 0.3)

    # Power-ups.
    hint = arpeggio(["E6", "B6", "E7"], 0.05, 0.6, BELL, decay=0.5)
    cues["sfx/power_up_hint"] = (hint, 0.4)
    undo = tone(note("A5"), 0.3, SOFT, decay=0.6, glide=-0.6)
    cues["sfx/power_up_undo"] = (undo, 0.4)
    swoosh = noise(0.6, rng, attack=0.2, decay=0.8, curve=3, lowpass=0.08)
    cues["sfx/power_up_shuffle"] = (swoosh, 0.35)
    cues["sfx/shuffle_wind"] = (noise(0.5, rng, attack=0.15, decay=0.9, curve=3, lowpass=0.12), 0.35)
    shuffle = []
    for k in range(9):
        mix(shuffle, click(rng, freq=rng.uniform(700, 1300), gain=rng.uniform(0.5, 1.0)), at=k * 0.05)
    cues["sfx/shuffle"] = (shuffle, 0.42)
    bomb = tone(note("A2"), 0.7, ((1, 1.0), (1.5, 0.3)), attack=0.003, decay=0.6, glide=-0.5)
    mix(bomb, noise(0.6, rng, decay=0.5, lowpass=0.1), gain=0.9)
    mix(bomb, arpeggio(["A5", "E6"], 0.08, 0.4, BELL, decay=0.5), at=0.15, gain=0.3)
    cues["sfx/power_up_bomb"] = (bomb, 0.6)

    # Fireworks: a rising whistle, then a crackling burst.
    launch = tone(note("C6"), 0.9, SOFT, attack=0.05, decay=1.5, curve=2, glide=1.0, vibrato=0.01)
    mix(launch, noise(0.9, rng, attack=0.05, decay=1.2, curve=2, lowpass=0.2, highpass=0.9), gain=0.3)
    cues["sfx/firework_launch"] = (launch, 0.3)
    burst = noise(0.12, rng, lowpass=0.3, decay=0.3)
    for k in range(12):
        mix(burst, noise(0.02, rng, lowpass=0.8, decay=0.3), at=0.05 + k * rng.uniform(0.02, 0.06),
            gain=rng.uniform(0.2, 0.5))
    mix(burst, tone(note("E6"), 0.5, BELL, decay=0.5), at=0.02, gain=0.3)
    cues["sfx/firework_burst"] = (burst, 0.55)

    # The end of a board.
    win = arpeggio(["C5", "E5", "G5", "C6", "E6"], 0.09, 1.4, BELL, decay=0.7)
    mix(win, chord(["C4", "G4", "E5"], 1.6, SOFT, attack=0.05, decay=0.8), at=0.4, gain=0.5)
    cues["sfx/win"] = (win, 0.7)
    no_moves = arpeggio(["E5", "C5", "A4"], 0.12, 0.7, SOFT, decay=0.6)
    cues["sfx/no_moves"] = (no_moves, 0.45)
    reward = arpeggio(["G5", "C6", "E6", "G6"], 0.05, 0.5, BELL, decay=0.5)
    mix(reward, noise(0.4, rng, lowpass=0.9, highpass=0.95, decay=0.6), gain=0.15)
    cues["sfx/reward"] = (reward, 0.5)

    # Shell.
    cues["sfx/splash_to_home"] = (arpeggio(["G4", "D5", "G5", "B5"], 0.08, 1.0, BELL, decay=0.6), 0.45)
    cues["sfx/home_enter"] = (arpeggio(["D5", "G5"], 0.07, 0.5, SOFT, decay=0.5), 0.3)

    # User interface.
    cues["ui/click"] = (click(rng, freq=1100), 0.3)
    cues["ui/toggle"] = (click(rng, freq=1600), 0.28)
    cues["ui/popup_open"] = (tone(note("C5"), 0.22, SOFT, attack=0.01, decay=0.5, glide=0.5), 0.25)
    cues["ui/popup_close"] = (tone(note("G5"), 0.2, SOFT, attack=0.01, decay=0.5, glide=-0.5), 0.22)
    return cues


def make_music(rng):
    """A calm loop in D major: soft pads, a plucked melody, a low pulse. 16 bars at
    84 beats a minute, written so its end leads back to its start."""
    bpm = 84
    beat = 60.0 / bpm
    bars = 16
    length = bars * 4 * beat
    out = silence(length + 0.01)
    progression = [["D3", "A3", "F#4"], ["B2", "F#3", "D4"], ["G2", "D3", "B3"], ["A2", "E3", "C#4"]]
    scale = ["D5", "E5", "F#5", "A5", "B5", "D6", "E6"]
    for bar in range(bars):
        start = bar * 4 * beat
        pad = progression[bar % 4]
        mix(out, chord(pad, 4 * beat + 0.6, SOFT, attack=0.6, decay=2.5, curve=1.5), at=start, gain=0.12)
        mix(out, tone(note(pad[0]) / 2, 2 * beat, SOFT, attack=0.02, decay=1.0), at=start, gain=0.16)
        mix(out, tone(note(pad[0]) / 2, 2 * beat, SOFT, attack=0.02, decay=1.0), at=start + 2 * beat, gain=0.1)
        # A melody of a few plucked notes a bar, stepwise, resting now and then.
        position = rng.randrange(len(scale))
        t = 0.0
        while t < 4 * beat - 0.01:
            length_beats = rng.choice([0.5, 0.5, 1.0, 1.0, 1.5])
            if rng.random() < 0.8:
                position = max(0, min(len(scale) - 1, position + rng.choice([-2, -1, -1, 1, 1, 2])))
                mix(out, tone(note(scale[position]), 1.2, PLUCK, attack=0.004, decay=0.6), at=start + t,
                    gain=0.09)
            t += length_beats * beat
    # The tail beyond the loop's length folds back onto its start, so the loop is seamless.
    n = int(length * RATE)
    head = out[:n]
    for i, s in enumerate(out[n:]):
        if i < n:
            head[i] += s
    return head


def write_wav(path, samples, peak):
    samples = fade_edges(normalise(list(samples), peak))
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(b"".join(struct.pack("<h", int(max(-1, min(1, s)) * 32767)) for s in samples))


def write_music(path_no_ext, samples, peak):
    for ext in (".ogg", ".wav"):
        if os.path.exists(path_no_ext + ext):
            os.remove(path_no_ext + ext)
    oggenc = shutil.which("oggenc")
    if not oggenc:
        print("oggenc not found (tools/audio/setup.sh installs it): writing WAV", file=sys.stderr)
        write_wav(path_no_ext + ".wav", samples, peak)
        return path_no_ext + ".wav"
    with tempfile.TemporaryDirectory() as tmp:
        wav = os.path.join(tmp, "music.wav")
        write_wav(wav, samples, peak)
        subprocess.run([oggenc, "-Q", "-q", "1", "-o", path_no_ext + ".ogg", wav], check=True)
    return path_no_ext + ".ogg"


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    root = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
    parser.add_argument("--out", default=os.path.join(root, "content", "audio"))
    parser.add_argument("--list", action="store_true", help="print the cue addresses and stop")
    args = parser.parse_args()

    rng = random.Random(20260101)
    cues = make_cues(rng)
    if args.list:
        for address in sorted(cues):
            print(address)
        print("music/home")
        return
    for address, (samples, peak) in sorted(cues.items()):
        write_wav(os.path.join(args.out, address + ".wav"), samples, peak)
    music = write_music(os.path.join(args.out, "music", "home"), make_music(rng), 0.5)
    total = 0
    for folder, _, files in os.walk(args.out):
        total += sum(os.path.getsize(os.path.join(folder, f)) for f in files)
    print(f"{len(cues)} cues and {os.path.relpath(music, args.out)} in {args.out}: {total / 1024:.0f} KiB")


if __name__ == "__main__":
    main()
