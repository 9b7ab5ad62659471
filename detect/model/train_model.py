#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 The Brindel developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""Trains the letter model of the statistical code-page detector and writes detect/model_tables.inc.

    detect/model/train_model.py CZECH.utf8.txt... --slovak SLOVAK.utf8.txt... [-o detect/model_tables.inc]

The corpus is plain UTF-8 text. A file whose lines include a line holding a single "%" is a
list of messages separated by such lines; any other file is split into paragraphs at blank
lines. Every tenth unit of each file (index 9, 19, 29, ...) is held out: it is never counted
here, and bench/detector_accuracy reads exactly those units to evaluate the detector.

What it writes:
- for each single-byte code page (W L I K K8 M), the symbol of every byte value, from the
  system's iconv (CP1250, CP852, ISO-8859-2, MAC-CENTRALEUROPE; CP437 behind Kamenický's
  letters) and, for the 40 letters of K and K8, from engine/char_tables.h;
- the symbol of every code point below U+0800 (the UTF-8 reading);
- per language (Czech, Slovak), over case-folded symbols: the cost in 1/16 bit of each symbol
  after another (pairs, interpolated with single symbols), of each triple seen in training
  (interpolated with the pairs, Witten-Bell) and of backing off to the pairs from a context,
  and the cost of a letter's case after a lower-case letter, an upper-case letter or anything
  else.

The detector adds up, for each reading of a sample, the costs of the symbol triples that hold
a byte from 0x80 up; the cheapest reading is the guess and its lead over the runner-up, in
bits, the confidence.
"""
import argparse
import math
import re
import subprocess
import sys
import unicodedata
from pathlib import Path

ROOT = Path(__file__).resolve().parents[2]

SPACE, DIGIT, PUNCT = 0, 1, 2
ASCII_LETTER = 3           # a..z: 3..28
ACCENTED = 29              # the 20 folded letters of the repertoire: 29..48
OTHER_LETTER = 49
OTHER_SYMBOL = 50
BAD = 51
QUOTE = 52                 # quotation marks and brackets from U+0080 up: „text“ «text»
FOLDS = 53
UPPER = 0x80

HELD_OUT_EVERY = 10
HELD_OUT_INDEX = 9


def read_char_tables():
    text = (ROOT / "engine" / "char_tables.h").read_text(encoding="utf-8")

    def array(name):
        body = re.search(name + r"\{(.*?)\};", text, re.S).group(1)
        return [int(v, 0) for v in re.findall(r"0x[0-9A-Fa-f]+", body)]

    repertoire = array(r"kCzechRepertoire")
    assert len(repertoire) == 40
    tables = {page: array(r"kCharTable" + page) for page in ("W", "L", "I", "K", "K8", "M")}
    for page, table in tables.items():
        assert len(table) == 40, page
    return repertoire, tables


REPERTOIRE, CHAR_TABLES = read_char_tables()


def fold_of_position(position):  # 0-based repertoire position
    if position < 30:
        return position % 15, position >= 15
    slovak = position - 30
    return 15 + slovak % 5, slovak >= 5


LETTER_SYMBOLS = {}
for _pos, _cp in enumerate(REPERTOIRE):
    _fold, _upper = fold_of_position(_pos)
    LETTER_SYMBOLS[_cp] = (ACCENTED + _fold) | (UPPER if _upper else 0)


def symbol_of(cp):
    """The symbol of a Unicode code point; None stands for a byte with no character."""
    if cp is None:
        return BAD
    if cp < 0x80:
        c = chr(cp)
        if c in " \t\n\r\f\v\x1a":  # 0x1A ends many old DOS text files
            return SPACE
        if c.isdigit():
            return DIGIT
        if "a" <= c <= "z":
            return ASCII_LETTER + ord(c) - ord("a")
        if "A" <= c <= "Z":
            return (ASCII_LETTER + ord(c) - ord("A")) | UPPER
        if 0x21 <= cp <= 0x7E:
            return PUNCT
        return BAD
    if cp in LETTER_SYMBOLS:
        return LETTER_SYMBOLS[cp]
    category = unicodedata.category(chr(cp))
    if category in ("Zs", "Zl", "Zp"):
        return SPACE
    if category in ("Cc", "Cn", "Co", "Cs"):
        return BAD
    if category == "Nd":
        return DIGIT
    if category.startswith("L"):
        return OTHER_LETTER | (UPPER if category == "Lu" else 0)
    # A quotation mark sits right against a word, as in „text“; a dash, a currency sign and
    # the like hardly ever do, so they are told apart.
    if category in ("Ps", "Pe", "Pi", "Pf"):
        return QUOTE
    return OTHER_SYMBOL


def iconv_byte(encoding, byte):
    result = subprocess.run(["iconv", "-f", encoding, "-t", "UTF-32BE"], input=bytes([byte]),
                            capture_output=True)
    if result.returncode != 0 or len(result.stdout) != 4:
        return None
    return int.from_bytes(result.stdout, "big")


def code_page_chars(page):
    """The code point of every byte value in a single-byte code page (None: unassigned)."""
    chars = list(range(0x80)) + [None] * 0x80
    iconv_names = {"W": "CP1250", "L": "CP852", "I": "ISO-8859-2", "M": "MAC-CENTRALEUROPE",
                   "K": "CP437"}
    if page in iconv_names:
        for byte in range(0x80, 0x100):
            chars[byte] = iconv_byte(iconv_names[page], byte)
    if page == "K8":
        # KOI8-CS: C1 controls, then a few signs, then lower-case letters at C0-DF and their
        # capitals at E0-FF. Of its letters only the 40 of the repertoire are known here; the
        # others stand for some other letter of the same case.
        for byte in range(0xA0, 0x100):
            chars[byte] = 0xA0 if byte == 0xA0 else (0xA4 if byte < 0xC0 else
                                                     (0x00F8 if byte < 0xE0 else 0x00D8))
    for position, byte in enumerate(CHAR_TABLES[page]):
        expected = REPERTOIRE[position]
        if page in ("W", "L", "I", "M") and chars[byte] != expected:
            sys.exit(f"iconv disagrees with CharTable {page} at byte {byte:#x}")
        chars[byte] = expected
    return chars


def split_units(text):
    lines = text.split("\n")
    if any(line == "%" for line in lines):
        units, current = [], []
        for line in lines:
            if line == "%":
                units.append("\n".join(current))
                current = []
            else:
                current.append(line)
        units.append("\n".join(current))
        return units
    return re.split(r"\n[ \t]*\n", text)


def training_units(paths):
    for path in paths:
        units = split_units(Path(path).read_text(encoding="utf-8"))
        for index, unit in enumerate(units):
            if index % HELD_OUT_EVERY != HELD_OUT_INDEX and unit.strip():
                yield unit


def case_state(symbol):
    if (symbol & 0x7F) < ASCII_LETTER or (symbol & 0x7F) >= OTHER_SYMBOL:
        return 0
    return 2 if symbol & UPPER else 1


def is_letter(symbol):
    return ASCII_LETTER <= (symbol & 0x7F) < OTHER_SYMBOL


def train(paths):
    pair = [[0] * FOLDS for _ in range(FOLDS)]
    triple = {}
    case = [[0, 0] for _ in range(3)]
    chars = 0
    for unit in training_units(paths):
        before = previous = SPACE
        for c in unit:
            symbol = symbol_of(ord(c))
            pair[previous & 0x7F][symbol & 0x7F] += 1
            key = ((before & 0x7F) * FOLDS + (previous & 0x7F)) * FOLDS + (symbol & 0x7F)
            triple[key] = triple.get(key, 0) + 1
            if is_letter(symbol):
                case[case_state(previous)][1 if symbol & UPPER else 0] += 1
            before, previous = previous, symbol
            chars += 1
    unigram = [sum(pair[p][c] for p in range(FOLDS)) for c in range(FOLDS)]
    total = sum(unigram)
    probability = [[0.0] * FOLDS for _ in range(FOLDS)]
    cost = [[0] * FOLDS for _ in range(FOLDS)]
    for p in range(FOLDS):
        row = sum(pair[p])
        distinct = sum(1 for c in range(FOLDS) if pair[p][c])
        weight = row / (row + distinct) if row else 0.0
        for c in range(FOLDS):
            uni = (unigram[c] + 0.5) / (total + 0.5 * FOLDS)
            seen = pair[p][c] / row if row else 0.0
            probability[p][c] = weight * seen + (1 - weight) * uni
            cost[p][c] = min(4095, round(-math.log2(probability[p][c]) * 16))
    # Letter triples, interpolated with the pairs (Witten-Bell): an unseen triple costs its
    # pair plus the backing-off cost of its context.
    context = [0] * (FOLDS * FOLDS)
    followers = [0] * (FOLDS * FOLDS)
    for key, count in triple.items():
        context[key // FOLDS] += count
        followers[key // FOLDS] += 1
    backoff = []
    for ab in range(FOLDS * FOLDS):
        weight = context[ab] / (context[ab] + followers[ab]) if context[ab] else 0.0
        backoff.append(round(-math.log2(1 - weight) * 16))
    triples = []
    for key in sorted(triple):
        ab, c = divmod(key, FOLDS)
        weight = context[ab] / (context[ab] + followers[ab])
        p3 = weight * triple[key] / context[ab] + (1 - weight) * probability[ab % FOLDS][c]
        triples.append((key, min(4095, round(-math.log2(p3) * 16))))
    case_cost = [[min(4095, round(-math.log2((case[s][u] + 1) / (sum(case[s]) + 2)) * 16))
                  for u in range(2)] for s in range(3)]
    return cost, case_cost, chars, backoff, triples


def c_array(values, per_line=16, width=4, hexadecimal=False):
    lines = []
    for i in range(0, len(values), per_line):
        chunk = values[i:i + per_line]
        if hexadecimal:
            lines.append("    " + " ".join(f"0x{v:04X}," for v in chunk))
        else:
            lines.append("    " + " ".join(f"{v:>{width}}," for v in chunk))
    return "\n".join(lines)


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("czech", nargs="+")
    parser.add_argument("--slovak", nargs="+", required=True)
    parser.add_argument("-o", "--output", default=str(ROOT / "detect" / "model_tables.inc"))
    args = parser.parse_args()

    pages = ["W", "L", "I", "K", "K8", "M"]
    page_chars = {page: code_page_chars(page) for page in pages}
    page_symbols = {page: [symbol_of(cp) for cp in page_chars[page]] for page in pages}
    utf8_symbols = [symbol_of(cp) for cp in range(0x800)]
    wide_quotes = [cp for cp in range(0x800, 0x10000)
                   if not 0xD800 <= cp < 0xE000 and symbol_of(cp) == QUOTE]
    models = [("Czech", *train(args.czech)), ("Slovak", *train(args.slovak))]

    out = []
    out.append("// SPDX-FileCopyrightText: 2026 The Brindel developers")
    out.append("// SPDX-License-Identifier: GPL-3.0-or-later")
    out.append("//")
    out.append("// Generated by detect/model/train_model.py; do not edit. Included by "
               "detect/statistical.cpp.")
    for name, _, _, chars, _, _ in models:
        out.append(f"// {name} model: {chars} characters of training text.")
    out.append("")
    out.append("// The symbol of every byte value in W, L, I, K, K8 and M (in that order).")
    out.append("inline constexpr std::array<std::array<unsigned char, 256>, 6> kPageSymbols{{")
    for page in pages:
        out.append(f"    {{ // {page}")
        out.append(c_array(page_symbols[page]))
        out.append("    },")
    out.append("}};")
    out.append("")
    out.append("// The character of every byte from 0x80 up in W, L, I, K, K8 and M (0: none). K8's "
               "letters outside the 40 stand for some other letter (U+00F8, U+00D8).")
    out.append("inline constexpr std::array<std::array<char16_t, 128>, 6> kPageChars{{")
    for page in pages:
        out.append(f"    {{ // {page}")
        out.append(c_array([page_chars[page][b] or 0 for b in range(0x80, 0x100)], 8, 6, True))
        out.append("    },")
    out.append("}};")
    out.append("")
    out.append("// The symbol of every code point below U+0800.")
    out.append("inline constexpr std::array<unsigned char, 0x800> kCodePointSymbols{")
    out.append(c_array(utf8_symbols))
    out.append("};")
    out.append("")
    out.append("// The code points from U+0800 up whose symbol is a quotation mark or bracket "
               "(any other is a symbol).")
    out.append(f"inline constexpr std::array<char16_t, {len(wide_quotes)}> kWideQuotes{{")
    out.append(c_array(wide_quotes, 8, 6, True))
    out.append("};")
    out.append("")
    out.append("// Per language (Czech, Slovak): the cost in 1/16 bit of a folded symbol (column) "
               "after another (row).")
    out.append(f"inline constexpr std::array<std::array<std::array<std::uint16_t, {FOLDS}>, "
               f"{FOLDS}>, 2> kPairCost{{{{")
    for name, cost, _, _, _, _ in models:
        out.append(f"    {{{{ // {name}")
        for row in cost:
            out.append("        {" + ", ".join(str(v) for v in row) + "},")
        out.append("    }},")
    out.append("}};")
    out.append("")
    out.append("// Per language: the cost in 1/16 bit of a lower-case and of an upper-case letter "
               "after anything but a letter, after a lower-case and after an upper-case letter.")
    out.append("inline constexpr std::array<std::array<std::array<std::uint16_t, 2>, 3>, 2> "
               "kCaseCost{{")
    for name, _, case_cost, _, _, _ in models:
        out.append("    {{" + ", ".join("{" + ", ".join(str(v) for v in row) + "}"
                                         for row in case_cost) + f"}}}}, // {name}")
    out.append("}};")
    out.append("")
    out.append("// Per language: the cost in 1/16 bit of backing off from a context of two folded "
               "symbols (row-major) to the pair cost, for a triple not seen in training.")
    out.append(f"inline constexpr std::array<std::array<std::uint16_t, {FOLDS * FOLDS}>, 2> "
               "kBackoffCost{{")
    for name, _, _, _, backoff, _ in models:
        out.append(f"    {{ // {name}")
        out.append(c_array(backoff, 20, 3))
        out.append("    },")
    out.append("}};")
    out.append("")
    out.append(f"// Per language: every triple seen in training, as (first * {FOLDS} + second) * "
               f"{FOLDS} + third, and its cost in 1/16 bit.")
    for index, (name, _, _, _, _, triples) in enumerate(models):
        out.append(f"inline constexpr std::array<std::pair<std::uint32_t, std::uint16_t>, "
                   f"{len(triples)}> kTriples{name}{{{{")
        for i in range(0, len(triples), 8):
            out.append("    " + " ".join(f"{{{k},{c}}}," for k, c in triples[i:i + 8]))
        out.append("}};")
    Path(args.output).write_text("\n".join(out) + "\n", encoding="utf-8")


if __name__ == "__main__":
    main()
