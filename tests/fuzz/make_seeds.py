#!/usr/bin/env python3
"""Writes the seed corpus of the fuzz targets into tests/fuzz/corpus/.

The seeds are the edge cases of the dialogue and of the number input, each
in the case layout of its target (see dialogue_case.h). Cases that a fuzzer
found are added to the corpus directories by hand, with a name that says
what they hold; this script leaves other files there alone.
"""

import pathlib

CORPUS = pathlib.Path(__file__).resolve().parent / "corpus"

# Flags of a dialogue case (byte 0).
INPUT_DEVICE = 1
OUTPUT_DEVICE = 2
CONSOLE = INPUT_DEVICE | OUTPUT_DEVICE
LAST_READ_FAILS = 4
ERROR_CLOSED = 8
ACCEPTS_NOTHING = 16

# Standard output faults (byte 1, top two bits).
NO_SPACE = 1 << 6
ACCESS_DENIED = 2 << 6
OTHER = 3 << 6

NORMAL = b"3\r\n25\r\n\r\n"


def dialogue(flags=0, fault=0, allocation=0, sizes=(), text=b""):
    return bytes([flags, fault, allocation, len(sizes)]) + bytes(sizes) + text


DIALOGUE = {
    # Redirected input.
    "normal_run": dialogue(text=NORMAL),
    "lines_ended_by_lf": dialogue(text=b"3\n25\n\n"),
    "empty_input": dialogue(),
    "no_reply_line": dialogue(text=b"3\r\n25\r\n"),
    "reply_runs_command": dialogue(text=b"3\r\n25\r\ndir\r\n"),
    "reply_cr_then_text": dialogue(text=b"3\r\n25\r\n\rdir\r\n"),
    "reply_of_200": dialogue(text=b"3\r\n25\r\n" + b"x" * 200 + b"\r\n"),
    "wrong_months": dialogue(text=b"0\r\n13\r\n-5\r\n7\r\n24\r\n\r\n"),
    "null_months": dialogue(text=b",\r\n/\r\n3\r\n25\r\n\r\n"),
    "february": dialogue(text=b"2\r\n30\r\n0\r\n-1\r\n29\r\n\r\n"),
    "december_23": dialogue(text=b"12\r\n23\r\n\r\n"),
    "april_31": dialogue(text=b"4\r\n31\r\n30\r\n\r\n"),
    "blanks_and_tabs": dialogue(text=b" \t 3 \t\r\n\r\n \t\r\n+25\r\n\r\n"),
    "rest_of_line_dropped": dialogue(text=b"5,6\r\n5 6\r\n\r\n"),
    "slash_ends_value": dialogue(text=b"5/\r\n22/7\r\n\r\n"),
    "repeat_counts": dialogue(text=b"3*7\r\n3* 7\r\n-1*24\r\n\r\n"),
    "repeat_count_at_line_end": dialogue(text=b"3*\r\ndropped\r\n3\r\n25\r\n\r\n"),
    "zero_repeat_count": dialogue(text=b"0*7\r\n"),
    "repeat_count_alone": dialogue(text=b"*7\r\n"),
    "second_repeat_count": dialogue(text=b"2*3*4\r\n"),
    "signs_alone": dialogue(text=b"+\r\n-\r\n3\r\n25\r\n\r\n"),
    "letters": dialogue(text=b"12abc\r\n"),
    "point": dialogue(text=b"3.0\r\n"),
    "exponent": dialogue(text=b"1e2\r\n"),
    "double_sign": dialogue(text=b"--5\r\n"),
    "largest": dialogue(text=b"2147483647\r\n-2147483648\r\n3\r\n25\r\n\r\n"),
    "overflow": dialogue(text=b"2147483648\r\n"),
    "based": dialogue(text=b"16#c\r\n#19\r\n\r\n"),
    "based_pattern": dialogue(text=b"16#FFFFFFFF\r\n2#101\r\n10#1\r\n\r\n"),
    "digit_beyond_base": dialogue(text=b"2#12\r\n"),
    "base_one": dialogue(text=b"1#1\r\n"),
    "second_number_sign": dialogue(text=b"16#1#2\r\n"),
    "quoted": dialogue(text=b"'5'\r\n"),
    "parenthesised": dialogue(text=b"(5)\r\n"),
    "parenthesis_over_lines": dialogue(text=b"(\r\n5)\r\n"),
    "empty_quotes_and_parentheses": dialogue(text=b"''\r\n()\r\n\"\"\r\n3\r\n25\r\n\r\n"),
    "quote_over_lines": dialogue(text=b"'ab\r\n'x'\r\n3\r\n25\r\n\r\n"),
    "ctrl_z_line": dialogue(text=b"\x1a\r\n"),
    "number_then_ctrl_z": dialogue(text=b"12\x1a\r\n"),
    "ctrl_z_inside_number": dialogue(text=b"5\x1a7\r\n"),
    "ctrl_z_first": dialogue(text=b"\x1a5\r\n"),
    "no_line_end": dialogue(text=b"5"),
    "lines_ended_by_cr": dialogue(text=b"3\r25\r\n\r\n"),
    "long_line": dialogue(text=b" " * 200 + b"3\r\n25\r\n\r\n"),
    "long_item": dialogue(text=b"0" * 300 + b"3\r\n"),
    "long_parenthesised": dialogue(text=b"(" + b"1" * 300 + b")\r\n"),
    "number_split_by_blocks": dialogue(sizes=(1, 2, 3), text=b"  3\r\n 25\r\n\r\n"),
    "small_blocks": dialogue(sizes=(1,), text=NORMAL),
    "full_blocks": dialogue(sizes=(0, 7), text=b" " * 140 + b"3\r\n25\r\n\r\n"),
    # A console.
    "console_normal_run": dialogue(CONSOLE, text=NORMAL),
    "console_no_reply": dialogue(CONSOLE, text=b"3\r\n25\r\n"),
    "console_reply_command": dialogue(CONSOLE, text=b"3\r\n25\r\n x\r\n"),
    "console_reply_of_200": dialogue(CONSOLE, text=b"3\r\n25\r\n" + b"y" * 200 + b"\r\n"),
    "console_line_of_130": dialogue(CONSOLE, text=b" " * 129 + b"3\r\n25\r\n\r\n"),
    "console_line_of_131": dialogue(CONSOLE, text=b" " * 130 + b"3\r\n"),
    "console_ctrl_z": dialogue(CONSOLE, text=b"\x1a\r\n"),
    "console_end_at_month": dialogue(CONSOLE, text=b""),
    "console_failure_at_line_end": dialogue(CONSOLE, text=b"abc\r\n"),
    "console_failure_at_blank": dialogue(CONSOLE, text=b"abc def\r\n"),
    "console_repeat_count_at_line_end": dialogue(CONSOLE, text=b"3*\r\nx\r\n3\r\n25\r\n\r\n"),
    "input_device_only": dialogue(INPUT_DEVICE, text=NORMAL),
    "output_device_only": dialogue(OUTPUT_DEVICE, text=NORMAL),
    # Failing streams and memory.
    "read_fails_at_month": dialogue(LAST_READ_FAILS),
    "read_fails_mid_line": dialogue(LAST_READ_FAILS, sizes=(0,), text=b" " * 132),
    "read_fails_at_pause": dialogue(LAST_READ_FAILS, text=b"3\r\n25\r\n"),
    "console_read_fails_at_pause": dialogue(CONSOLE | LAST_READ_FAILS, text=b"3\r\n25\r\n"),
    "output_full_in_banner": dialogue(fault=NO_SPACE | 5, text=NORMAL),
    "output_full_at_result": dialogue(fault=NO_SPACE | 19, text=NORMAL),
    "output_accepts_nothing": dialogue(ACCEPTS_NOTHING, fault=NO_SPACE | 3, text=NORMAL),
    "output_access_denied": dialogue(fault=ACCESS_DENIED | 9, text=NORMAL),
    "output_pipe_gone": dialogue(fault=OTHER | 0, text=NORMAL),
    "console_output_full": dialogue(CONSOLE, fault=NO_SPACE | 18, text=NORMAL),
    "error_closed": dialogue(ERROR_CLOSED),
    "error_and_output_closed": dialogue(ERROR_CLOSED, fault=OTHER | 0),
    "no_memory_at_start_up": dialogue(allocation=1, text=NORMAL),
    "no_memory_for_exit_table": dialogue(allocation=5, text=NORMAL),
    "no_memory_for_first_item": dialogue(allocation=6, text=NORMAL),
    "no_memory_for_result": dialogue(allocation=16, text=NORMAL),
    "no_memory_at_pause": dialogue(allocation=18, text=NORMAL),
}

PARSE_INTEGER = {
    "five": b"5",
    "plus_five": b"+5",
    "minus_five": b"-5",
    "leading_zeros": b"007",
    "empty": b"",
    "plus_alone": b"+",
    "minus_alone": b"-",
    "letters": b"12abc",
    "point": b"3.0",
    "point_at_end": b"3.",
    "exponent": b"1e2",
    "hex_prefix": b"0x10",
    "double_minus": b"--5",
    "trailing_minus": b"5-",
    "largest": b"2147483647",
    "beyond_largest": b"2147483648",
    "smallest": b"-2147483648",
    "beyond_smallest": b"-2147483649",
    "smallest_with_zero": b"-02147483648",
    "hex": b"16#ff",
    "base_left_out": b"#FF",
    "base_zero": b"0#ff",
    "binary": b"2#101",
    "negative_hex": b"-16#FF",
    "no_digits_after_base": b"16#",
    "all_bits": b"16#FFFFFFFF",
    "top_bit": b"16#80000000",
    "beyond_pattern": b"16#100000000",
    "base_ten_after_sign": b"10#2147483648",
    "base_36": b"36#zZ",
    "digit_beyond_base": b"2#12",
    "base_one": b"1#1",
    "base_37": b"37#1",
    "second_number_sign": b"16#1#2",
    "ctrl_z_ends_decimal": b"5\x1a7",
    "ctrl_z_first": b"\x1a5",
    "ctrl_z_in_base": b"16#f\x1a",
    "high_byte": b"\xff",
    "zero_byte_ends_text": b"12\x00ab",
}


def write(directory, cases):
    target = CORPUS / directory
    target.mkdir(parents=True, exist_ok=True)
    for name, data in cases.items():
        (target / name).write_bytes(data)


if __name__ == "__main__":
    write("dialogue", DIALOGUE)
    write("parse_integer", PARSE_INTEGER)
