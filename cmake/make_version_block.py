"""Writes the program's version block in the standard VERSIONINFO layout.

Usage: make_version_block.py VERSION OUTPUT
"""

import struct
import sys

ENGLISH = {
    "Comments": "",
    "CompanyName": "Salvent",
    "FileDescription": "Salvent currency market trading terminal",
    "InternalName": "salvent",
    "LegalCopyright": "Copyright © the Salvent authors",
    "LegalTrademarks": "",
    "OriginalFilename": "salvent",
    "ProductName": "Salvent",
}
RUSSIAN = ENGLISH | {
    "FileDescription": "Торговый терминал валютного рынка Salvent",
    "LegalCopyright": "© Авторы Salvent",
}


def text(value):
    return (value + "\0").encode("utf-16-le")


def padded(data):
    return data + bytes(-len(data) % 4)


def block(key, value=b"", children=(), is_text=False):
    """One node. The length of a text value counts characters, any other counts bytes."""
    body = padded(bytes(6) + text(key))[6:] + padded(value) + b"".join(children)
    return struct.pack("<3H", 6 + len(body), len(value) // 2 if is_text else len(value), is_text) + body


def string_table(key, strings):
    return block(key, children=[block(name, text(value), is_text=True) for name, value in sorted(strings.items())])


def version_block(version):
    major, minor, release, build = (list(map(int, version.split("."))) + [0] * 3)[:4]
    number = [major << 16 | minor, release << 16 | build]
    application = 1
    fixed = struct.pack("<13I", 0xFEEF04BD, 0x10000, *number, *number, 0x3F, 0, 0, application, 0, 0, 0)
    versions = dict.fromkeys(["FileVersion", "ProductVersion"], f"{major}.{minor}.{release}.{build}")
    tables = [string_table("040904e4", ENGLISH | versions), string_table("041904e3", RUSSIAN | versions)]
    translation = block("Translation", struct.pack("<2H", 0x0409, 0x04E4))
    children = [block("StringFileInfo", children=tables), block("VarFileInfo", children=[translation])]
    return block("VS_VERSION_INFO", fixed, children)


if __name__ == "__main__":
    with open(sys.argv[2], "wb") as output:
        output.write(version_block(sys.argv[1]))
