#!/usr/bin/env python3
"""Writes the malformed corpus of tests/malformed/ (run from anywhere; the
files are committed, so this only needs running to change them).

Folders name what reads the files:
  archive_index/   archive files (the index of both layouts, then a game that reads from it)
  packed_picture/  picture entries in the engine's packed format
  jpeg/ bmp/       picture files
  definition/      game definitions (_config), as text, played in a tiny game
  sprset/          composite sprite definitions (_sprset), played in a tiny game
  script/          main scripts, played in a tiny game (LF ends a line; bytes as stored)
  effect/          effect definitions, sections X and Y played in a tiny game
  seltree/         selection tree definitions, tree 0 shown in a tiny game
  animation/       animation entries, played plainly and doubled in a tiny game
  roll/ sroll/ endroll/
                   the closing sequences' definitions (a roll R1, the staff list, the end
                   roll), each played in a tiny game
  slot/            saved games (save/saveNN.dat) cut short or of another kind; the tests of
                   tests/save/ damage whole files field by field
  sound/           sound entries whose headers claim more than they hold, read by every
                   sound reader and played as an effect, a voice and music in a tiny game
"""
import os
import struct

here = os.path.dirname(os.path.abspath(__file__))
seeds = os.path.join(here, "..", "..", "fuzz", "corpus")
INT_MIN, INT_MAX = -2147483648, 2147483647


def put(folder, name, data):
    os.makedirs(os.path.join(here, folder), exist_ok=True)
    if isinstance(data, str):
        data = data.encode("latin-1")
    with open(os.path.join(here, folder, name), "wb") as f:
        f.write(data)


def seed(folder, name):
    with open(os.path.join(seeds, folder, name), "rb") as f:
        return f.read()


# --- archive files -------------------------------------------------------
def script_archive(entries, count=None):
    count = len(entries) if count is None else count
    out = struct.pack("<I", count)
    offset = 4 + 24 * len(entries)
    body = b""
    for name, data, fake_offset, fake_size in entries:
        out += name.ljust(16, b"\0")[:16]
        out += struct.pack("<II", offset if fake_offset is None else fake_offset,
                           len(data) if fake_size is None else fake_size)
        offset += len(data)
        body += data
    return out + body


def general_archive(entries, name_field=32, count=None):
    count = len(entries) if count is None else count
    out = struct.pack("<II", count, name_field)
    offset = 8 + (name_field + 8) * len(entries)
    body = b""
    for name, data, fake_offset, fake_size in entries:
        out += name.ljust(name_field, b"\0")[:name_field]
        out += struct.pack("<II", offset if fake_offset is None else fake_offset,
                           len(data) if fake_size is None else fake_size)
        offset += len(data)
        body += data
    return out + body


pic = seed("packed_picture", "run_length_6x4.pic")
good = general_archive([(b"A01", pic, None, None)])
put("archive_index", "empty_file.vsk", b"")
for n in (1, 3, 4, 7, 8, 20, len(good) - 1):
    put("archive_index", f"general_cut_at_{n}.vsk", good[:n])
put("archive_index", "general_count_4g.vsk", general_archive([(b"A01", pic, None, None)], count=0xFFFFFFFF))
put("archive_index", "general_count_int_max.vsk", general_archive([(b"A01", pic, None, None)], count=INT_MAX))
put("archive_index", "general_name_field_0.vsk", general_archive([(b"A01", pic, None, None)], name_field=0))
put("archive_index", "general_name_field_4g.vsk",
    struct.pack("<II", 1, 0xFFFFFFFF) + b"A01\0" + pic)
put("archive_index", "general_offset_past_end.vsk", general_archive([(b"A01", pic, 0x7FFFFFF0, None)]))
put("archive_index", "general_size_past_end.vsk", general_archive([(b"A01", pic, None, 0xFFFFFFFF)]))
put("archive_index", "general_offset_plus_size_wraps.vsk",
    general_archive([(b"A01", pic, 0xFFFFFFF0, 0x20)]))
put("archive_index", "general_name_without_nul.vsk",
    general_archive([(b"A01" + b"X" * 40, pic, None, None)], name_field=8))
put("archive_index", "general_entry_inside_index.vsk", general_archive([(b"A01", pic, 0, 40)]))
put("archive_index", "general_same_name_twice.vsk",
    general_archive([(b"A01", pic[:5], None, None), (b"A01", pic, None, None)]))
sgood = script_archive([(b"main", b"\x9b\x00", None, None)])
put("archive_index", "script_count_4g.vsk", script_archive([(b"main", b"\x9b", None, None)], count=0xFFFFFFFF))
put("archive_index", "script_cut_in_record.vsk", sgood[:13])
put("archive_index", "script_name_16_bytes_no_nul.vsk",
    script_archive([(b"ABCDEFGHIJKLMNOP", b"\x9b", None, None)]))
put("archive_index", "script_offset_past_end.vsk", script_archive([(b"main", b"\x9b", 1 << 31, None)]))
put("archive_index", "script_size_4g.vsk", script_archive([(b"main", b"\x9b", None, 0xFFFFFFFF)]))

# --- packed pictures ---------------------------------------------------------
def packed(flags, bpp, length, first, width, height, body=b""):
    return bytes([0, 0, flags, bpp]) + struct.pack("<IIHH", length, first, width, height) + body


for s in ("run_length_6x4.pic", "dictionary_6x4.pic", "delta_6x4.pic", "delta_run_length_6x4.pic"):
    data = seed("packed_picture", s)
    stem = s[:-4]
    for n in (0, 15, 16, 17, len(data) // 2, len(data) - 1):
        put("packed_picture", f"{stem}_cut_at_{n}.pic", data[:n])
body = pic[16:]
put("packed_picture", "dims_65535x65535.pic", packed(0x40, 3, len(body), 0x28, 65535, 65535, body))
put("packed_picture", "dims_0x0.pic", packed(0x40, 3, len(body), 0x28, 0, 0, body))
put("packed_picture", "length_4g.pic", packed(0x40, 3, 0xFFFFFFFF, 0x28, 6, 4, body))
put("packed_picture", "first_stage_4g.pic", packed(0x40, 3, len(body), 0xFFFFFFFF, 6, 4, body))
put("packed_picture", "bytes_per_pixel_0.pic", packed(0x40, 0, len(body), 0x28, 6, 4, body))
put("packed_picture", "bytes_per_pixel_255.pic", packed(0x40, 255, len(body), 0x28, 6, 4, body))
put("packed_picture", "every_flag.pic", packed(0xFF, 3, len(body), 0x28, 6, 4, body))
put("packed_picture", "copy_before_start.pic", packed(0, 3, 4, 0, 6, 4, b"\xff\xff\xff\xff"))

# --- JPEG ----------------------------------------------------------------
for s in ("baseline_8x8.jpg", "progressive_16x8.jpg", "gray_8x8.jpg"):
    data = seed("jpeg", s)
    stem = s[:-4]
    for n in (2, 20, len(data) // 2, len(data) - 2):
        put("jpeg", f"{stem}_cut_at_{n}.jpg", data[:n])
    for marker in (b"\xff\xc0", b"\xff\xc2"):
        at = data.find(marker)
        if at >= 0:
            for w, h in ((65535, 65535), (0, 8), (8, 0)):
                big = bytearray(data)
                big[at + 5:at + 7] = struct.pack(">H", h)
                big[at + 7:at + 9] = struct.pack(">H", w)
                put("jpeg", f"{stem}_claims_{w}x{h}.jpg", bytes(big))
put("jpeg", "only_start_marker.jpg", b"\xff\xd8")
put("jpeg", "not_a_jpeg.jpg", b"GIF89a" + b"\0" * 20)
# Found by the fuzzer: 99 bytes whose second frame header claims a grey picture
# of 8200 x 8328; its data ends at once, yet every row would be decoded.
put("jpeg", "gray_8200x8328_in_99_bytes.jpg", bytes.fromhex(
    "ffd827ffdb004300100b0c0c0e0a3300100b93080000100e3c0d75004e40ffd8ffc20011084e004e2003012a0002110103"
    "1100ffda0000010302fff7575f626768672e4d71656763ffc0000b082088200801011100ffda000801010064782163ff5d00"))

# --- BMP -------------------------------------------------------------------
def bmp(width, height, bpp=24, offset=54, pixels=b"", compression=0, header=40):
    info = struct.pack("<IiiHHIIiiII", header, width, height, 1, bpp, compression, len(pixels), 2835, 2835,
                       0, 0)
    return b"BM" + struct.pack("<IHHI", 14 + len(info) + len(pixels), 0, 0, offset) + info + pixels


row = b"\x10\x20\x30" * 3 + b"\0\0\0"
b = seed("bmp", "bottom_up_3x2.bmp")
for n in (0, 2, 14, 30, 54, len(b) - 1):
    put("bmp", f"bottom_up_cut_at_{n}.bmp", b[:n])
put("bmp", "width_int_max.bmp", bmp(INT_MAX, 2, pixels=row * 2))
put("bmp", "width_int_min.bmp", bmp(INT_MIN, 2, pixels=row * 2))
put("bmp", "height_int_min.bmp", bmp(3, INT_MIN, pixels=row * 2))
put("bmp", "height_int_max.bmp", bmp(3, INT_MAX, pixels=row * 2))
put("bmp", "huge_both.bmp", bmp(100000, 100000, pixels=row * 2))
put("bmp", "offset_past_end.bmp", bmp(3, 2, offset=0x7FFFFFFF, pixels=row * 2))
put("bmp", "eight_bit.bmp", bmp(3, 2, bpp=8, pixels=row * 2))
put("bmp", "compressed.bmp", bmp(3, 2, compression=1, pixels=row * 2))
put("bmp", "header_size_4g.bmp", bmp(3, 2, header=0xFFFFFFFF, pixels=row * 2))

# --- game definitions ---------------------------------------------------------
keys = ["TXW_OFS_X", "TXW_OFS_Y", "TXW_SIZE_X", "TXW_SIZE_Y", "NP_OFS_X", "NP_OFS_Y", "NP_SZ_X", "NP_SZ_Y",
        "CLICK_WAIT_OFS_X", "CLICK_WAIT_SIZE_X", "CLICK_WAIT_PAT", "TX_PITCH_X", "MOJI_MAX_X", "FONT_SIZE",
        "SELECT_Y_PITCH", "TACHI_TYPE", "VKD_GRA", "VOLUME1"]
for key in keys:
    for value, tag in ((INT_MIN, "int_min"), (INT_MAX, "int_max")):
        put("definition", f"{key.lower()}_{tag}.txt", f"{key}:{value}\nTXW_SIZE_X:200\nTXW_SIZE_Y:60\nEND\n")
put("definition", "not_an_integer.txt", "TXW_SIZE_X:12a\nEND\n")
put("definition", "beyond_32_bits.txt", "TXW_SIZE_X:99999999999\nEND\n")
put("definition", "name_entry_int_min.txt", f"NAME:{INT_MIN},a,FFF\nNAME:60,b,FFF\nEND\n")
put("definition", "rectangle_short.txt", "CFG_WM_WIN:1,2\nEND\n")
put("definition", "no_end_no_newline.txt", "TITLE:" + "x" * 3000)
put("definition", "huge_window_and_plate.txt",
    "TXW_SIZE_X:100000\nTXW_SIZE_Y:100000\nNP_SZ_X:65536\nNP_SZ_Y:65536\nEND\n")

# --- composite sprites ---------------------------------------------------------
put("sprset", "offset_int_max.txt", f":C1\nBASE\nPART,{INT_MAX},{INT_MAX}\n:END\n")
put("sprset", "offset_int_min.txt", f":C1\nBASE\nPART,{INT_MIN},{INT_MIN}\n:END\n")
put("sprset", "offset_near_int_max.txt", ":C1\nBASE\nPART,2147483547,2147483547\n:END\n")
put("sprset", "offset_beyond_32_bits.txt", ":C1\nBASE\nPART,99999999999,-99999999999\n:END\n")
put("sprset", "many_parts.txt", ":C1\n" + "BASE\nPART,1,1\n" * 200 + ":END\n")
put("sprset", "no_end.txt", ":C1\nBASE\nPART,5")
put("sprset", "empty_names.txt", ":C1\n,\n,,\n:\n:END\n")
put("sprset", "head_only.txt", ":C1\n")

# --- scripts -------------------------------------------------------------
scripts = {
    "ptset_int_min": "*partsload PARTS\n*ptset 0,0,8,8,-2147483648,-2147483648\n*exitgame\n",
    "ptset_sheet_int_min": "*partsload PARTS\n*ptset -2147483648,-2147483648,2147483647,2147483647,0,0\n",
    "direct_int_min": "*direct A01,10,-2147483648,-2147483648\n*exitgame\n",
    "direct_int_max_wait": "*direct A01,2147483647,0,0\n*exitgame\n",
    "sprite_int_min": "!S080=-2147483648\n!S090=-2147483648\n*spr SPR1\n*exitgame\n",
    "sprite_int_max": "!S080=2147483647\n!S090=2147483647\n*spr SPR1\n*exitgame\n",
    "four_sprites_extremes": "!S086=-2147483648\n!S087=2147483647\n!S088=-2147483648\n!S099=2147483647\n"
                             "*spr SPR1,SPR1,SPR1,SPR1\n*exitgame\n",
    "overlay_int_min": "!S023=0\n*ovr OVL,1,-2147483648,-2147483648\n*exitgame\n",
    "overlay_blend_int_max": "!S023=2147483647\n*ovr OVL,1,2147483647,2147483647\n*exitgame\n",
    "circle_int_min": "*gra SG00 4\n!S020=-2147483648\n!S021=-2147483648\n*gra S0G0 7\n*exitgame\n",
    "gra_mode_huge": "*gra SG00 9999999999\n*exitgame\n",
    "gra_mode_int_min": "*gra SG00 -2147483648\n*exitgame\n",
    "auto_int_min": "!S026=-2147483648\nhello\n\\\n*exitgame\n",
    "auto_2e9": "!S026=2000000000\nhello\n\\\n*exitgame\n",
    "shake_extremes": "*shake -2147483648,2147483647,-2147483648\n*exitgame\n",
    "wait_int_max": "*wait 2147483647\n*exitgame\n",
    "arithmetic_overflow": "!V001=2147483647+1\n!V002=0-2147483647-1\n!V003=V002/0-1\n!V004=V002%0-1\n"
                           "!V005=-2147483648*-1\n*exitgame\n",
    "register_index_huge": "!V999999999=1\n!S-1=2\n!F2147483647=3\n*exitgame\n",
    "goto_missing": "*goto NOWHERE\n",
    "if_without_paren": "*if (V001=0 *exitgame\n*if\n*exitgame\n",
    "cjmp_int_max": "*cjmp 2147483647\n{\n}\n*exitgame\n",
    "unclosed_block": "{\nhello\n",
    "long_line": "x" * 5000 + "\n*exitgame\n",
    "no_final_newline": "*exitgame",
    "lone_lead_byte": "\x82\n\x81\n*exitgame\n",
    "empty_command": "*\n*\n*exitgame\n",
    "picture_name_long": "*gra " + "A" * 300 + " 1\n*exitgame\n",
    "spr_many_commas": "*spr " + "," * 300 + "\n*exitgame\n",
    "spr_unknown_composite": "*spr #NOPE,#,#C\n*exitgame\n",
    "ovr_no_args": "*ovr\n*ovr ,\n*exitgame\n",
    "text_only_page_ends": "\\\n~\n+\n=\n*exitgame\n",
}
for name, text in scripts.items():
    put("script", name + ".txt", text)


# --- effect definitions ----------------------------------------------------
effects = {
    "not_a_number": ":X\nF,abc\nS,10,x,1\n",
    "negative_wait": ":X\nN,-1,-2147483648\n",
    "wait_int_max": ":X\nF000,2147483647\n",
    "too_many_steps": ":X\n" + "N" + ",1" * 99 + "\n" + ("N" + ",1" * 99 + "\n") * 3,
    "number_overflow": ":X\nS,10,99999999999,1\n",
    "odd_pairs": ":X\nS,10,4\nF\nF000\nN\n:Y\nS\n",
    "colour_codes_odd": ":X\nF\x82\xa0\x82,10,FFFFFFFFF,10,F,\n",
    "no_sections": "F,10\nS,10,1,1\n",
    "long_line": ":X\nF" + ",F,1" * 2000 + "\n",
    "empty_name": ":\nF,10\n:X\n:Y\n",
}
for name, text in effects.items():
    put("effect", name + ".txt", text)


# --- selection tree definitions -------------------------------------------
trees = {
    "bad_numbers": "T,x,\nA,,a\nB\nC,10000,c\nD,-5,d\nE,99999999999,e\nF,2147483648,f\nEND\n",
    "deep_blanks": "T,0,\n" + " " * 50 + "A,1,a\n" + " " * 9 + "B,1,\n" + " " * 3 + "C,1,c\nEND\n",
    "no_end": "T,0,\nA,1,\n B,1,b",
    "too_many_trees": "T,0,\nEND\n" * 9 + "ALLEND\n",
    "overfull_tree": "T,0,\n" + "A,0,a\n" * 700 + "END\n",
    "bad_targets": "T,0,\nA,1,:label\nB,1,a_script_name_much_too_long_to_be_called:x\nC,1,c:\nEND\n",
    "only_ends": "END\nEND\nend\nALLEND\n",
    "split_characters": "\x82,\x82,\x82\n\x82\xa0,1,\x82\n\x81,\x81,1\nEND\n",
    "empty_fields": ",,\n,0,\n,1,\n,2,,\nEND\n",
    "crlf": "T,0,\r\nA,1,a\r\nEND\r\nALLEND\r\n",
    "many_visible": "T,0,\n" + "A,0,a\n" * 30 + "B,0,\n" + " b,0,x\n" * 30 + "END\n",
    "title_only": "T,0,\nEND\n",
    "long_text": "T,0,\n" + "\x82\xa0" * 3000 + ",0,a\nEND\n",
    "depth_jumps": "T,0,\nA,0,\n         B,0,b\n  C,0,\n D,0,d\nE,0,\nEND\n",
}
for name, text in trees.items():
    put("seltree", name + ".txt", text)
# --- closing sequences -----------------------------------------------------
rolls = {
    "box_outside_screen": "*WIN 0,0,801,600\nA\n*PUT 1\n",
    "box_upside_down": "*WIN 600,500,200,100\nA\n*PUT 1\n*ERA 1\n",
    "box_int_max": "*WIN 2147483647,0,2147483647,600\nA\n*PUT 0\n",
    "box_three_numbers": "*WIN 10,10,100\nA\n*PUT 0\n",
    "argument_on_next_line": "*WAIT\n30\n*MUSIC\n3\n*PUT 0\n",
    "wait_negative": "*RESET\n*WAIT -100\n",
    "wait_huge": "*RESET\n*WAIT 2147483647\n",
    "music_int_min": "*MUSIC -2147483648\n",
    "picture_name_long": "*GRA " + "A" * 300 + ",1\n",
    "picture_small": "*GRA A01,2\n*PUT 1\n*ERA 1\n",
    "picture_missing": "*GRA NOWHERE,1\n",
    "keyword_long": "*" + "K" * 5000 + "\n*PUT 0\n",
    "many_caption_lines": "*WIN 0,0,16,8\n" + "line\n" * 3000 + "*PUT 1\n*ERA 1\n",
    "no_line_end": "*PUT",
    "only_markers": "*\n@\n*\t\n",
    "binary": "\x81\n*\x81\x81 1\n\xff\xfe\n*PUT 0\n",
}
for name, text in rolls.items():
    put("roll", name + ".txt", text)
put("sroll", "no_closing_brace.txt", "staff\nlist\n")
put("sroll", "empty.txt", "\n")
put("sroll", "long_lines.txt", ("\x82\xa0" * 500 + "\n") * 3 + "}\n")
put("sroll", "lone_lead_bytes.txt", "\x81\n\x9f\n}\n")
put("endroll", "period_0.txt", "0\n*\nA\n")
put("endroll", "period_negative.txt", "-20\n*\nA\n")
put("endroll", "period_int_max.txt", "2147483647\n*\nA\n")
put("endroll", "period_missing.txt", "")
put("endroll", "no_star.txt", "20\nNAME,1\nNAME,2\n")
put("endroll", "long_credit_lines.txt", "20\n*\n" + ("\x82\xa0" * 200 + "\n") * 2 + "*\n")
put("endroll", "lead_byte_cut.txt", "20\n*\n" + "a" * 99 + "\x82\xa0\n*\n")
put("endroll", "too_many_credits.txt", "1\n*\n" + "c\n" * 1100)


# --- animation entries -----------------------------------------------------
def anim_entry(frames, period=40, width=16, height=16, sound=b"", n=None, sound_size=None, sound_offset=None,
               fake=None):
    n = len(frames) if n is None else n
    table = 24 + 14 * len(frames)
    offsets, at = [], table
    for _, _, _, data in frames:
        offsets.append(at)
        at += len(data)
    if fake:
        offsets = [fake.get(i, o) for i, o in enumerate(offsets)]
    out = struct.pack("<iiiiII", n, period, width, height, len(sound) if sound_size is None else sound_size,
                      (at if sound else 0) if sound_offset is None else sound_offset)
    out += b"".join(struct.pack("<h", k) for k, _, _, _ in frames)
    out += b"".join(struct.pack("<h", x) for _, x, _, _ in frames)
    out += b"".join(struct.pack("<h", y) for _, _, y, _ in frames)
    out += b"".join(struct.pack("<i", o) for o in offsets)
    out += b"".join(struct.pack("<i", len(d)) for _, _, _, d in frames)
    return out + b"".join(d for _, _, _, d in frames) + sound


jpeg = seed("jpeg", sorted(os.listdir(os.path.join(seeds, "jpeg")))[0])
good = anim_entry([(0, 0, 0, jpeg), (1, 4, 4, jpeg), (2, 0, 0, b"")])
for n in (0, 4, 23, 30, len(good) - 1):
    put("animation", f"cut_at_{n}.anim", good[:n])
put("animation", "frames_0.anim", anim_entry([(0, 0, 0, jpeg)], n=0))
put("animation", "frames_negative.anim", anim_entry([(0, 0, 0, jpeg)], n=-1))
put("animation", "frames_int_max.anim", anim_entry([(0, 0, 0, jpeg)], n=INT_MAX))
put("animation", "period_0.anim", anim_entry([(0, 0, 0, jpeg)], period=0))
put("animation", "period_int_min.anim", anim_entry([(0, 0, 0, jpeg)], period=INT_MIN))
put("animation", "offset_negative.anim", anim_entry([(0, 0, 0, jpeg)], fake={0: -1}))
put("animation", "offset_past_end.anim", anim_entry([(0, 0, 0, jpeg)], fake={0: INT_MAX}))
put("animation", "sound_past_end.anim", anim_entry([(0, 0, 0, jpeg)], sound=b"WADY", sound_size=0xFFFFFFF0))
put("animation", "sound_not_wady.anim", anim_entry([(0, 0, 0, jpeg)], sound=b"RIFF" + b"\0" * 40))
put("animation", "frame_not_jpeg.anim", anim_entry([(0, 0, 0, b"not a jpeg at all")]))
put("animation", "doubled_1x1.anim", anim_entry([(0, 0, 0, jpeg)], width=1, height=1))
put("animation", "doubled_huge.anim", anim_entry([(0, 0, 0, jpeg)], width=INT_MAX, height=INT_MAX))
put("animation", "patch_far_away.anim", anim_entry([(0, 0, 0, jpeg), (1, -32768, 32767, jpeg)]))
put("animation", "odd_kinds.anim", anim_entry([(7, 0, 0, jpeg), (-1, 0, 0, jpeg), (2, 0, 0, b"")]))
put("animation", "first_frame_patch.anim", anim_entry([(1, 3, 3, jpeg), (1, 9, 9, jpeg)]))

# --- scripts of the effect commands ----------------------------------------
more_scripts = {
    "bg_anim_extremes": "*bg_anim -2147483648,A01,A01\n*bg_anim 0,A01,#ZZZZ9\n*bg_anim 2147483647,A01,>0000\n"
                        "*bg_anim OFS,1,2147483647,-2147483648,2147483647,#9\n*bg_anim END\n*bg_anim RELEASE\n"
                        "*bg_anim END\n*exitgame\n",
    "bg_anim_many_frames": "*bg_anim 1" + ",A01" * 40 + ",#" + "0123456789" * 20 + "\n*exitgame\n",
    "manpu_extremes": "*manpu A01,2,-2147483648,2147483647\n*manpu A01,1,2147483647,-2147483648\n"
                      "*manpu " + "1," * 40 + "\n*manpu NOPE\n*gra A01 1\n*exitgame\n",
    "sprmv_extremes": "*sprmv SPR1,2147483647,-2147483648,2147483647\n"
                      "*sprmv SPR1,1,1,-5,SPR1,-2147483648,0,1,SPR1,0,0,0,SPR1,5,5,3\n"
                      "*sprmv A,1,1,1,A,1,1,1,A,1,1,1,A,1,1,1,A,1,1,1\n*sprmv init\n*exitgame\n",
    "efxanim_extremes": "*efxanim A01,-5\n*efxanim A01,2147483647,1\n*efxanim A01,10,-1,99999\n"
                        "*efxanim " + "A" * 300 + "\n*exitgame\n",
    "anim_extremes": "*anim NOPE,-2147483648,2147483647,1\n*animq " + "x" * 300 + "\n*exitgame\n",
}
for name, text in more_scripts.items():
    put("script", name + ".txt", text)
# Saved games: a slot file is 220,738 bytes; these stop short of it.
header = b"2026/12/10 09:00:00  Chapter 1".ljust(128, b"\0")
put("slot", "empty.dat", b"")
put("slot", "header_only.dat", header)
put("slot", "cut_in_interpreter_record.dat", header + bytes(17570 - 128) + struct.pack("<i", 9) * 20)
put("slot", "text_file.dat", "save data\r\n" * 100)

# --- the recollection menu ---------------------------------------------------
# Definitions played with the menu open and clicked through (tests/malformed/hostile_games.cpp).
put("flashbak", "nine_categories.txt", ":SETTING\n" + "".join(f"C{i}\n" for i in range(9)) + ":C0\nA,SA\n:END\n")
put("flashbak", "many_labels.txt", ":SETTING\n" + ",".join(f"L{i}" for i in range(20)) + "\n:L0\nA,SA\n:END\n")
put("flashbak", "beyond_the_bits.txt", ":SETTING\nA\n:A\n" + "".join(f"S{i},SA\n" for i in range(2500)) + ":END\n")
put("flashbak", "long_list.txt", ":SETTING\nA\n:A\n" + "*H\nS,SA\n" * 200 + ":END\n")
put("flashbak", "headers_only.txt", ":SETTING\nA\n:A\n" + "*HEADER\n*\n" * 120 + ":END\n")
put("flashbak", "no_settings_no_end.txt", ":A\nS,SA\n,\n,,,\n*")
put("flashbak", "empty_labels.txt", ":SETTING\n,,,\n:\n:\nS,SA\n:END\n")
put("flashbak", "binary.txt", bytes(range(256)) * 4)
# kaiso.dat files: refused whole and kept aside.
slots = [[0] * 50 for _ in range(10)]
slots[0][:2] = [2, 3]
good = b"".join(struct.pack("<50i", *s) for s in slots) + b"".join(b"Slot".ljust(64, b"\0") for _ in range(10))
put("kaiso", "empty.dat", b"")
put("kaiso", "cut_short.dat", good[:2639])
put("kaiso", "one_byte_more.dat", good + b"\0")
put("kaiso", "entry_int_min.dat", struct.pack("<i", INT_MIN) + good[4:])
put("kaiso", "entry_int_max.dat", struct.pack("<i", INT_MAX) + good[4:])
put("kaiso", "entry_past_the_used.dat", good[:4 * 30] + struct.pack("<i", 2) + good[4 * 31:])
put("kaiso", "names_without_end.dat", good[:2000] + b"N" * 640)

# --- movies ------------------------------------------------------------------
# Played as movies/m.avi in a tiny game: refused or cut short with one line.


def chunk(fourcc, body):
    return fourcc + struct.pack("<I", len(body)) + body + (b"\0" if len(body) % 2 else b"")


def riff_list(kind, body, size=None):
    return b"LIST" + struct.pack("<I", len(body) + 4 if size is None else size) + kind + body


def avi(width=32, height=24, frames=4, claimed=None, index=True, movi_size=None, frame_bytes=None):
    """Uncompressed 24-bit frames; `claimed` is the size the headers say."""
    cw, ch = claimed or (width, height)
    size = width * height * 3
    strh = b"vids" + b"DIB " + struct.pack("<IHHIIIIIIII", 0, 0, 0, 0, 1, 2, 0, frames, size, 0xFFFFFFFF, 0)
    strh += struct.pack("<hhhh", 0, 0, cw & 0x7FFF, ch & 0x7FFF)
    strf = struct.pack("<IiiHHIIiiII", 40, cw, ch, 1, 24, 0, size, 0, 0, 0, 0)
    strl = riff_list(b"strl", chunk(b"strh", strh) + chunk(b"strf", strf))
    avih = struct.pack("<10I", 500000, 0, 0, 0x10, frames, 0, 1, size, cw & 0xFFFFFFFF, ch & 0xFFFFFFFF) + bytes(16)
    hdrl = riff_list(b"hdrl", chunk(b"avih", avih) + strl)
    movi, idx = b"", b""
    for k in range(frames):
        data = bytes([k * 60 % 256, 90, 200]) * (width * height) if frame_bytes is None else frame_bytes
        idx += b"00db" + struct.pack("<III", 0x10, 4 + len(movi), len(data))
        movi += chunk(b"00db", data)
    body = b"AVI " + hdrl + riff_list(b"movi", movi, movi_size) + (chunk(b"idx1", idx) if index else b"")
    return b"RIFF" + struct.pack("<I", len(body)) + body


good_avi = avi()
put("movie", "empty.avi", b"")
put("movie", "text.avi", "not a movie\n" * 20)
put("movie", "concat_naming_itself.avi", "ffconcat version 1.0\nfile m.avi\nfile m.avi\n")
put("movie", "concat_of_other_files.avi", "ffconcat version 1.0\nfile /etc/passwd\nfile ../../outside.avi\n")
put("movie", "hls_playlist.avi", "#EXTM3U\n#EXT-X-TARGETDURATION:10\n#EXTINF:10,\nhttp://127.0.0.1:9/a.ts\n"
    "#EXTINF:10,\nfile:///etc/passwd\n#EXT-X-ENDLIST\n")
put("movie", "dash_manifest.avi", '<?xml version="1.0"?>\n<MPD xmlns="urn:mpeg:dash:schema:mpd:2011" '
    'type="static" mediaPresentationDuration="PT2S"><Period><AdaptationSet><Representation id="1" '
    'bandwidth="1"><BaseURL>http://127.0.0.1:9/a.mp4</BaseURL></Representation></AdaptationSet>'
    '</Period></MPD>\n')
put("movie", "sdp_description.avi", "v=0\no=- 0 0 IN IP4 127.0.0.1\ns=x\nc=IN IP4 127.0.0.1\nt=0 0\n"
    "m=video 9 RTP/AVP 96\na=rtpmap:96 H264/90000\n")
put("movie", "frames_of_768_mb.avi", avi(claimed=(16384, 16384)))
put("movie", "frames_of_negative_size.avi", avi(claimed=(-32, -24)))
put("movie", "frames_wider_than_tall_allows.avi", avi(claimed=(65535, 1)))
put("movie", "cut_in_first_frame.avi", good_avi[:len(good_avi) // 3])
put("movie", "header_only.avi", good_avi[:200])
put("movie", "no_index_movi_claims_2gb.avi", avi(index=False, movi_size=0x7FFFFFF0))
put("movie", "frames_of_nothing.avi", avi(frame_bytes=b""))
put("movie", "frames_short_of_their_size.avi", avi(frame_bytes=b"\x10" * 7))
put("movie", "mpeg_pack_header_only.avi", b"\x00\x00\x01\xba\x44\x00\x04\x00\x04\x01\x01\x89\xc3\xf8" * 4)

# Seeds of the movie fuzz target: a whole movie and a few of the above.
os.makedirs(os.path.join(seeds, "movie"), exist_ok=True)
for name, data in {"flat.avi": good_avi, "no_index.avi": avi(index=False), "concat.txt": b"ffconcat version 1.0\nfile m.avi\n",
                   "frames_of_768_mb.avi": avi(claimed=(16384, 16384))}.items():
    with open(os.path.join(seeds, "movie", name), "wb") as f:
        f.write(data)


# --- sound entries -----------------------------------------------------------
# Headers that claim more samples or bytes than the entry holds: an effect is
# read as what its codes give, a voice as what decodes; sizes no entry could
# give are refused in one line.
def wady_header(channels, pcm_size, rate=22050, stream=None):
    h = bytearray(48)
    h[0:4] = b"WADY"
    if stream:
        m, quarter, code_size, loop = stream
        h[5] = m
        struct.pack_into("<HIIIII", h, 6, channels, quarter, code_size, code_size // channels, pcm_size, loop)
    else:
        struct.pack_into("<I", h, 20, pcm_size)
    struct.pack_into("<HHIIHH", h, 32, 1, channels, rate, rate * channels * 2, channels * 2, 16)
    return bytes(h)


def wady_block(first, codes, count=None):
    n = len(codes) if count is None else count
    return struct.pack("<IIh", n, n, first) + bytes(codes)


def ogg_crc(data):
    crc = 0
    for b in data:
        crc ^= b << 24
        for _ in range(8):
            crc = ((crc << 1) ^ 0x04C11DB7) & 0xFFFFFFFF if crc & 0x80000000 else (crc << 1) & 0xFFFFFFFF
    return crc


def with_last_granule(ogg, granule):
    """The stream with its last page naming another sample position (the length a reader is told)."""
    at = ogg.rfind(b"OggS")
    page = bytearray(ogg[at:])
    struct.pack_into("<q", page, 6, granule)
    struct.pack_into("<I", page, 22, 0)
    struct.pack_into("<I", page, 22, ogg_crc(page))
    return ogg[:at] + bytes(page)


ones = [0x03, 0x43] * 8000  # 16,000 one-byte codes
put("sound", "effect_claims_8m_in_16k.wady", wady_header(1, 8_000_000) + wady_block(0, ones))
put("sound", "effect_claims_256m_in_1k.wady", wady_header(1, 256 << 20) + wady_block(0, ones[:1000]))
put("sound", "effect_claims_4g.wady", wady_header(2, 0xFFFFFFFF) + wady_block(0, ones[:1000]))
left, right = wady_block(5, ones[:3000]), wady_block(-5, ones[:2000])
put("sound", "effect_stereo_claims_3m.wady",
    wady_header(2, 3_000_000) + struct.pack("<I", len(left) - 4) + left + right)
ramp = [0x0E, 0x40] * 2000  # two-byte codes of 256 samples each
put("sound", "effect_ramps_claim_beyond.wady", wady_header(1, 2_000_000) + wady_block(0, ramp, 2000))
put("sound", "effect_codes_past_the_claim.wady", wady_header(1, 10) + wady_block(0, ones[:100]))
put("sound", "effect_count_past_the_block.wady", wady_header(1, 4000) + wady_block(0, ones[:100], 0xFFFFFFFF))
put("sound", "effect_right_block_past_the_end.wady",
    wady_header(2, 4000) + struct.pack("<I", 0xFFFFFFF0) + wady_block(0, ones[:100]))
codes = bytes(0x80 | (i % 50) for i in range(4000))
put("sound", "music_codes_claim_2g.wady", wady_header(1, 8000, stream=(1, 500, 0x7FFFFFFF, 0)) + codes)
put("sound", "music_quarter_beyond_the_ring.wady", wady_header(1, 8000, stream=(1, 0x40000000, 4000, 0)) + codes)
put("sound", "music_loop_past_the_codes.wady", wady_header(2, 8000, stream=(1, 500, 4000, 4002)) + codes)
put("sound", "music_header_only.wady", wady_header(1, 8000, stream=(1, 500, 4000, 0)))
voice = seed("sound", "voice_mono.ogg")
put("sound", "voice_claims_ten_minutes.ogg", with_last_granule(voice, 22050 * 600))
put("sound", "voice_claims_2g_samples.ogg", with_last_granule(voice, 1 << 31))
put("sound", "voice_claims_negative_length.ogg", with_last_granule(voice, -2))
put("sound", "voice_cut_in_half.ogg", voice[:len(voice) // 2])
put("sound", "voice_headers_only.ogg", voice[:voice.find(b"OggS", voice.find(b"OggS", 4) + 4)])
stereo = seed("sound", "voice_stereo.ogg")
put("sound", "voice_stereo_claims_ten_minutes_cut.ogg", with_last_granule(stereo, 22050 * 600)[:len(stereo) * 3 // 4])
samples = b"".join(struct.pack("<h", i * 40) for i in range(400))
fmt = b"fmt " + struct.pack("<IHHIIHH", 16, 1, 1, 22050, 44100, 2, 16)
put("sound", "wav_data_claims_2g.wav", b"RIFF" + struct.pack("<I", 0xFFFFFFFF) + b"WAVE" + fmt + b"data" +
    struct.pack("<I", 0x7FFFFFFF) + samples)
put("sound", "wav_format_past_the_end.wav", b"RIFF" + struct.pack("<I", 100) + b"WAVEfmt " + struct.pack("<I", 0xFFFFFFF0))
put("sound", "wav_data_before_format.wav", b"RIFF" + struct.pack("<I", 100) + b"WAVE" + b"data" +
    struct.pack("<I", len(samples)) + samples + fmt)
