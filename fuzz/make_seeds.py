#!/usr/bin/env python3
"""Writes the seed corpora of the fuzz targets into corpus/<target>/.

The seeds are committed; this script says what each one is and makes them
again after a change of a target's input layout. The targets take their
numbers from the end of the input (libFuzzer's FuzzedDataProvider): the
first number a target takes is the last bytes, most significant byte last.
"""
import os
import struct
from fractions import Fraction

HERE = os.path.dirname(os.path.abspath(__file__))


def write(target, name, data):
    folder = os.path.join(HERE, "corpus", target)
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, name), "wb") as f:
        f.write(data)


# ---------------------------------------------------------------- parse_real

PARSE = {
    "integer": "5", "signed": "+5", "trailing_point": "5.", "zeros": "00005",
    "negative_zero": "-0", "fraction": ".5", "exponent": "1E+05",
    "small_exponent": "1.5e-3", "blanks": " \t5", "empty": "", "letter": "x",
    "point": ".", "sign_point": "-.", "two_signs": "+-5", "open_exponent": "1e",
    "open_exponent_sign": "1e-", "second_exponent": "1e5e5",
    "trailing_letters": "12abc", "largest": "1e4932", "overflow": "1e4933",
    "smallest": "1e-9862", "power_overflow": "0e9863",
    "long_exponent": "1e123456789012", "negative_long_exponent": "-7e-99999999999",
    "many_digits": "1234567890" * 25 + "12345",
    "double_edge": "1.7976931348623159e308",
    "fraction_beyond_exponent": "0." + "0" * 200 + "1e300",
}

# ---------------------------------------------------------------- format_real


def extended(text):
    """Sign, biased exponent and significand of the extended value nearest
    to the decimal text (ties to even); finite normal values only."""
    f = Fraction(text)
    sign = f < 0
    f = abs(f)
    if f == 0:
        return sign, 0, 0
    e = f.numerator.bit_length() - f.denominator.bit_length()
    while Fraction(2) ** e > f:
        e -= 1
    while Fraction(2) ** (e + 1) <= f:
        e += 1
    m = f / Fraction(2) ** (e - 63)
    whole = m.numerator // m.denominator
    rest = m - whole
    if rest > Fraction(1, 2) or (rest == Fraction(1, 2) and whole % 2 == 1):
        whole += 1
    if whole == 2 ** 64:
        whole //= 2
        e += 1
    return sign, e + 16383, whole


def format_input(sign, exponent, significand, kind, width, decimals):
    top = exponent | (0x8000 if sign else 0)
    r = width + 32767
    return (bytes([decimals + 20, r & 0xFF, r >> 8, kind])
            + struct.pack("<H", top) + struct.pack("<Q", significand))


FORMAT_VALUES = {
    "result": "3.5", "third": "0.333333333333333333333", "lifted": "0.0045",
    "not_lifted": "1.0005", "carry": "999.9996", "fixed_edge": "1e35",
    "exponent_edge": "999999999999999900000000000000000000",
    "leading_zero_quotient": "999999999999999900000000000000000000.5",
    "big": "3.59538626972463e308", "long_integer": "123456789012345678",
    "tiny": "1e-4000", "negative": "-0.05",
}
FORMAT_PATTERNS = {
    "zero": (False, 0, 0), "negative_zero": (True, 0, 0),
    "denormal": (False, 0, 1), "pseudo_denormal": (False, 0, 1 << 63 | 5),
    "unnormal": (False, 16383, 1 << 62), "infinity": (False, 32767, 1 << 63),
    "pseudo_infinity": (True, 32767, 0), "nan": (False, 32767, 3 << 62),
    "largest": (False, 32766, 2 ** 64 - 1),
}
FORMAT_CALLS = [  # kind, width, decimals
    (1, 6, 3), (1, -32767, -1), (1, 0, -1), (2, 0, 40), (0, 300, 0),
    (4, 12, 23), (5, -5, -20), (3, 255, 2), (9, 6, 3),
]

# ---------------------------------------------------------------- agreement

# A parse_real text in front of a format_real call; the format_real value
# is a decimal text or one of the bit patterns above.
AGREEMENT = {  # name: text, value, (kind, width, decimals)
    "result": ("3.5", "3.5", (1, 6, 3)),
    "ties": ("0.0045", "1.0005", (2, 0, 3)),
    "carry": ("999.9996", "999999999999999900000000000000000000",
              (1, -32767, -1)),
    "negative_zero": ("-0", "negative_zero", (4, 12, 23)),
    "overflow": ("1e4933", "largest", (5, -5, -20)),
    "many_digits": ("1234567890" * 25 + "12345", "unnormal", (0, 300, 0)),
    "rejected": ("12abc", "pseudo_denormal", (3, 255, 2)),
    "power_overflow": ("0e9863", "nan", (9, 6, 3)),
    "double_edge": ("1.7976931348623159e308", "1e-4000", (2, 0, 40)),
    # Where a long mantissa's digits are only counted (2^65), and the longest.
    "digits_only_counted": ("36893488147419103231" + "9" * 40 + "." +
                            "12345" * 20, "3.5", (1, 6, 3)),
    "longest_mantissa": ("9" * 249 + "e-300", "1e600", (1, 6, 3)),
    # Exponent forms estimated from one quotient: next to where the 16th
    # digit rounds, and from 2^116 on.
    "rounding_boundary": ("1", "1234567890123455000e300", (1, 6, 3)),
    "estimate_start": ("1", "83076749736557242056487941267521536",
                       (1, -32767, -1)),
}

# ---------------------------------------------------------------- the reader

READER = {
    "dialogue": b"7\r\n2\r\n/\r\n\r\n",
    "lf_lines": b"7\n2\n\n+\nx\n",
    "lone_cr": b"7\r2\r*\rtail\r\n",
    "blank_lines": b"\r\n \t\r\n\n7 8\r\n  -2.5e1\r\n+x\r\n",
    "ctrl_z": b"7\r\n\x1a2\r\n",
    "blanks_then_ctrl_z": b" \t\x1a",
    "long_token": b"1" * 300 + b"\r\n5\r\n*\r\n",
    "long_line": b"9 " + b"z" * 600 + b"\r\n3\r\n-\r\n",
    "high_bytes": b"\x80\xff 1\r\n2\r\n\xff\r\n",
    "rejected": b"12abc\r\n",
}
READ_ERRORS = 12  # entries of the target's table; 7 is the broken pipe


def reader_input(stream, seed, failing_read, error):
    return stream + bytes([error, failing_read]) + struct.pack("<I", seed)


# ---------------------------------------------------------------- extended

OPERATIONS = ["add", "subtract", "multiply", "divide", "compare",
              "compare_equal", "load_double", "store_double", "store_int32",
              "truncate", "load_integer"]
CLASSES = 14  # edge_operands.h, then two kinds of double


def extended_input(operation, masked, a, b):
    """Two operands given as (sign, exponent, significand)."""
    def operand(sign, exponent, significand):
        return struct.pack("<QH", significand,
                           exponent | (0x8000 if sign else 0))
    return bytes([OPERATIONS.index(operation), 1 if masked else 0]) + \
        operand(*a) + operand(*b)


def extended_classes(operation, masked, class_a, class_b, seed):
    return bytes([OPERATIONS.index(operation), 2 | (1 if masked else 0),
                  class_a, class_b]) + struct.pack("<Q", seed)


EXTENDED = {
    # A tie of the rounding: 1 + 2^-64 rounds to even.
    "tie": ("add", False, (False, 16383, 1 << 63),
            (False, 16383 - 64, 1 << 63)),
    "overflow": ("multiply", False, (False, 32766, (1 << 64) - 1),
                 (False, 16384, 1 << 63)),
    "zero_divide": ("divide", False, (False, 16383, 1 << 63), (False, 0, 0)),
    "invalid": ("divide", True, (True, 0, 0), (False, 0, 0)),
    "denormal_result": ("multiply", True, (False, 1, 1 << 63),
                        (False, 16382, 3 << 62)),
    "pseudo_denormal": ("add", True, (False, 0, 1 << 63),
                        (False, 0, 1 << 62)),
    "unnormal": ("subtract", False, (False, 16383, 1 << 62),
                 (False, 16383, 1 << 63)),
    "nans": ("compare", True, (False, 32767, 3 << 62),
             (True, 32767, (1 << 63) | 1)),
    "double_edge": ("store_double", False,
                    (False, 16383 + 1023, (1 << 64) - (1 << 10)),
                    (False, 0, 0)),
    "double_denormal": ("load_double", True, (False, 0, 1), (False, 0, 0)),
    "int_half": ("store_int32", False, (False, 16383 + 1, 5 << 61),
                 (False, 0, 0)),
}


def main():
    for name, text in PARSE.items():
        write("parse_real", name, text.encode())

    for name, text in FORMAT_VALUES.items():
        sign, exponent, significand = extended(text)
        for i, (kind, width, decimals) in enumerate(FORMAT_CALLS[:3]):
            write("format_real", f"{name}_{i}",
                  format_input(sign, exponent, significand, kind, width,
                               decimals))
    for name, (sign, exponent, significand) in FORMAT_PATTERNS.items():
        for i, (kind, width, decimals) in enumerate(FORMAT_CALLS):
            write("format_real", f"{name}_{i}",
                  format_input(sign, exponent, significand, kind, width,
                               decimals))

    for name, (text, value, call) in AGREEMENT.items():
        pattern = FORMAT_PATTERNS.get(value) or extended(value)
        write("agreement", name,
              text.encode() + format_input(*pattern, *call))

    for name, stream in READER.items():
        write("reader", name, reader_input(stream, 1, 0, 0))
        write("reader", name + "_pieces", reader_input(stream, 7, 0, 0))
        write("reader", name + "_read_fails",
              reader_input(stream, 2, 2, 1))
        write("reader", name + "_pipe_ends",
              reader_input(stream, 5, 3, 7))

    for name, call in EXTENDED.items():
        write("extended", name, extended_input(*call))
    for index, operation in enumerate(OPERATIONS):
        write("extended", "classes_" + operation,
              extended_classes(operation, index % 2 == 0, index,
                               CLASSES - 1 - index, index))

    for name, stream in READER.items():
        write("dialogue", name, b"\x00" + stream)
        write("dialogue", name + "_console_bytes", b"\x03" + stream)
    for name, line in {"division_by_zero": b"7\r\n0\r\n/\r\n\r\n",
                       "invalid": b"0\r\n0\r\n/\r\n\r\n",
                       "overflow": b"1e300\r\n1e300\r\n*\r\n\r\n",
                       "store_overflow": b"1e400\r\n1\r\n+\r\n\r\n",
                       "exponent_form": b"1e20\r\n1e20\r\n*\r\n\r\n",
                       "end_of_input": b"", "blanks_only": b" \r\n"}.items():
        write("dialogue", name, b"\x05" + line)


if __name__ == "__main__":
    main()
