#!/usr/bin/env python3
"""Writes the fuzz targets' seed inputs (corpus/) and the reproducers of known faults
(regressions/). Run it again after changing it; both folders are kept in the tree."""

import os
import shutil
import struct
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))


def write(kind, target, name, data):
    folder = os.path.join(HERE, kind, target)
    os.makedirs(folder, exist_ok=True)
    if isinstance(data, str):
        data = data.encode("utf-8")
    with open(os.path.join(folder, name), "wb") as f:
        f.write(data)


def chunk(kind, data, length=None):
    length = len(data) if length is None else length
    crc = zlib.crc32(kind + data) & 0xFFFFFFFF
    return struct.pack(">I", length) + kind + data + struct.pack(">I", crc)


def png(width, height, depth, colour, rows, interlace=0, extra=b""):
    ihdr = struct.pack(">IIBBBBB", width, height, depth, colour, 0, 0, interlace)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", ihdr) + extra +
            chunk(b"IDAT", zlib.compress(rows, 9)) + chunk(b"IEND", b""))


def raw_rows(width, height, bytes_per_pixel, pixel):
    row = b"\x00" + pixel * width
    assert len(pixel) == bytes_per_pixel
    return row * height


FIVE = '"uid":"u42","token":"T0k","server_id":"7","other":"x","sign":"S1g"'


def tickets():
    write("corpus", "ticket", "plain", "{" + FIVE + "}")
    write("corpus", "ticket", "comments", "// ticket\n{ /* id */ " + FIVE + " // end\n}")
    write("corpus", "ticket", "escapes",
          r'{"uid":"\u4e2d","token":"a\"b","server_id":"\ud83d\ude00","other":"\t","sign":"\/"}')
    write("corpus", "ticket", "nested-secrets",
          '{"x":{"token":5,"sign":[1,"}"]},' + FIVE + ',"token":"again"}')
    write("corpus", "ticket", "empty-values",
          '{"uid":"","token":"","server_id":"","other":"","sign":""}')
    write("corpus", "ticket", "code-in-uid",
          '{"uid":"http://h/cb?code=C0DE","token":"T","server_id":"7","other":"x","sign":"S"}')
    write("corpus", "ticket", "not-json", 'not json {"token":"T0k"')
    # Faults found: deep nesting threw out of the reader; separators forged fields.
    write("regressions", "ticket", "deep-array", "[" * 1000)
    write("regressions", "ticket", "deep-object", '{"a":' * 1000)
    write("regressions", "ticket", "comma-in-uid",
          '{"uid":"victim,FORGED_KEY,FORGED_PARENT","token":"T","server_id":"7",'
          '"other":"x","sign":"S"}')
    write("regressions", "ticket", "comma-in-token",
          '{"uid":"u42","token":"SECRET,TOKEN","server_id":"7","other":"pc","sign":"SIGNATURE"}')
    write("regressions", "ticket", "amp-in-server-id",
          '{"uid":"u42","token":"T","server_id":"7&8","other":"x","sign":"S"}')
    write("regressions", "ticket", "nul-in-sign",
          '{"uid":"u42","token":"T","server_id":"7","other":"x","sign":"S\\u0000tail"}')
    # Fault found: a // comment that a carriage return ends hid the ticket from the masking.
    write("regressions", "ticket", "comment-ended-by-cr",
          '// ticket\r{ /* id */ "uid":"u42","token":"T0k","server_id":"7","other":"x",'
          '"sign":"S1g" // end\n}')
    write("regressions", "ticket", "long-control-characters",
          '{"uid":"\x1b[2J\x07' + "u" * 9000 + '",' + FIVE[12:] + "}")


def bridge():
    trusted = "http://127.0.0.1:47110\n"
    write("corpus", "bridge", "get", trusted + '{"op":"get","name":"xxyyzz"}')
    write("corpus", "bridge", "call", trusted + '{"op":"call","name":"AppLogin","args":["{}"]}')
    write("corpus", "bridge", "call-types", trusted +
          '{"op":"call","name":"Apply","args":[1,2.5,true,null,{"type":"undefined"},'
          '{"type":"number","text":"1e999"},{"type":"x"}]}')
    write("corpus", "bridge", "unknown", trusted + '{"op":"get","name":"nothing"}')
    write("corpus", "bridge", "untrusted", 'http://evil.example\n{"op":"get","name":"xxyyzz"}')
    write("regressions", "bridge", "deep-body", trusted + "[" * 1000)
    write("regressions", "bridge", "deep-args", trusted +
          '{"op":"call","name":"AppLogin","args":' + "[" * 1000 + "}")


def code_callback():
    base = "http://127.0.0.1:47110/plumo/codeCallback.htm?code="
    write("corpus", "code_callback", "accepted", base + "C0DE&state=1")
    write("corpus", "code_callback", "need-code", base + "C0DE&needCode=1")
    write("corpus", "code_callback", "other-host", "http://evil.example/plumo/codeCallback.htm?code=C")
    write("corpus", "code_callback", "commas", base + "A,B,code=C")
    write("corpus", "code_callback", "userinfo",
          "http://127.0.0.1:47110@evil.example/plumo/codeCallback.htm?code=C")
    write("corpus", "code_callback", "portal", "HTTPS://Portal.Example/plumo/codeCallback.htm?code=x")
    write("regressions", "code_callback", "nul-before-host",
          b"http://127.0.0.1:47110\x00@evil.example/plumo/codeCallback.htm?code=C")


def name_rule():
    def names(*items):
        return "\0".join(items).encode("utf-16-le")
    write("corpus", "name_rule", "members", names("AppLogin", "xxyyzz"))
    write("corpus", "name_rule", "short", names("Ap", "x", ""))
    write("corpus", "name_rule", "case", names("appLogin", "XXYyzz", "Apply"))
    write("corpus", "name_rule", "full-width", names("\uff21\uff50\uff50Login", "\uff58xy"))
    write("corpus", "name_rule", "lone-surrogate", "\ud800".encode("utf-16-le", "surrogatepass"))


def pngs():
    write("corpus", "png", "gray1", png(9, 3, 1, 0, b"\x00\xAA\x80" * 3))
    write("corpus", "png", "rgba8", png(4, 2, 8, 6, raw_rows(4, 2, 4, b"\xC8\x64\x32\x80")))
    write("corpus", "png", "rgb16", png(2, 2, 16, 2, raw_rows(2, 2, 6, b"\xFF\x00\x80\x00\x00\xFF")))
    write("corpus", "png", "gray-alpha", png(3, 1, 8, 4, raw_rows(3, 1, 2, b"\x80\x40")))
    write("corpus", "png", "palette-trns",
          png(2, 2, 8, 3, raw_rows(2, 2, 1, b"\x01"),
              extra=chunk(b"PLTE", b"\xFF\x00\x00\x00\xFF\x00") + chunk(b"tRNS", b"\x80")))
    write("corpus", "png", "interlaced", png(5, 5, 8, 6, raw_rows(5, 5, 4, b"\x10\x20\x30\xFF"), 1))
    write("corpus", "png", "text", png(1, 1, 8, 6, raw_rows(1, 1, 4, b"\x00\x00\x00\x00"),
                                       extra=chunk(b"tEXt", b"k\x00v") +
                                       chunk(b"zTXt", b"k\x00\x00" + zlib.compress(b"v" * 64))))
    # Faults found: a chunk announcing 2 GiB, a header asking for a 4 GiB surface, and a
    # small valid image of 8192 x 8192.
    ihdr = chunk(b"IHDR", struct.pack(">IIBBBBB", 1, 1, 8, 6, 0, 0, 0))
    write("regressions", "png", "text-chunk-2gib",
          b"\x89PNG\r\n\x1a\n" + ihdr + chunk(b"tEXt", b"", length=0x7FFFFFF0)[:8])
    write("regressions", "png", "header-32767",
          b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", 32767, 32767, 8, 6, 0, 0, 0)) +
          chunk(b"IDAT", zlib.compress(b"\x00" * 64)) + chunk(b"IEND", b""))
    write("regressions", "png", "valid-8192",
          png(8192, 8192, 1, 0, (b"\x00" + b"\x00" * 1024) * 8192))


def templates():
    font = '"font":{"face":"SimSun","pointSize":%d,"weight":400,"charset":134}'
    template = ('{"id":172,"style":["WS_POPUP"],"exStyle":[],"rect":[0,0,100,50],"caption":"",'
                + font + ',"items":[{"id":1,"class":"BUTTON","text":"OK","style":["BS_OWNERDRAW"],'
                '"exStyle":[],"rect":[1,2,3,4]}]}')
    write("corpus", "dialog_template", "small", template % 9)
    write("regressions", "dialog_template", "huge-font", template % 2000000)
    write("regressions", "dialog_template", "deep", "[" * 1000)
    write("regressions", "dialog_template", "deep-in-items",
          '{"id":1,"items":' + "[" * 1000 + "}")


def text_conv():
    # The first byte picks the character set (see text_conv_fuzzer.cpp).
    write("corpus", "text_conv", "utf8", b"\x00" + "启动游戏 a😀".encode("utf-8"))
    write("corpus", "text_conv", "gbk", b"\x01" + "启动".encode("gbk"))
    write("corpus", "text_conv", "iso2022jp", b"\x06" + "日本".encode("iso2022_jp"))
    write("corpus", "text_conv", "ascii", b"\x0b" + "a\u00e9\ud83d\ude00".encode("utf-16-le", "surrogatepass"))
    # Fault found: the ISO-2022-CN-EXT decoder refusing a sequence at the very end.
    write("regressions", "text_conv", "iso2022cnext-end", b"\x08\x00\x00\x0e")
    write("regressions", "text_conv", "iso2022cnext-shift-only", b"\x08\x0e")


def host_reports():
    nav = ('{"event":"navigate","url":"http://127.0.0.1:47110/qr.htm","origin":"%s",'
           '"ancestors":%s,"document":"d1"}')
    write("corpus", "host_reports", "navigate", nav % ("http://127.0.0.1:47110", '["http://127.0.0.1:47110"]'))
    write("corpus", "host_reports", "navigate-held", nav % ("http://127.0.0.1:47110", '["http://localhost:47110"]'))
    write("corpus", "host_reports", "gone", '{"event":"gone","document":"d1"}')
    write("corpus", "host_reports", "document", '{"event":"document","url":"http://127.0.0.1:47110/"}')
    write("corpus", "host_reports", "dialog-begin",
          '{"event":"begin","origin":"http://portal.example","ancestors":["http://127.0.0.1:47110"]}')
    write("corpus", "host_reports", "dialog-end", '{"event":"end"}')
    write("corpus", "host_reports", "link", '{"cookie":7,"href":"http://127.0.0.1:47110/a"}')
    # Faults found: a NUL cut the origin, ancestors of another type counted as none, a
    # cookie out of range was converted unchecked.
    write("regressions", "host_reports", "nul-in-origin",
          nav % ("http://127.0.0.1:47110\\u0000.evil.example", "[]"))
    write("regressions", "host_reports", "lone-surrogate",
          '{"event":"begin","origin":"http://127.0.0.1:47110\\udc00","ancestors":[]}')
    write("regressions", "host_reports", "ancestors-not-a-list",
          '{"event":"begin","origin":"http://127.0.0.1:47110","ancestors":"http://evil.example"}')
    write("regressions", "host_reports", "cookie-1e20", '{"cookie":1e20,"href":"x"}')
    write("regressions", "host_reports", "cookie-negative", '{"cookie":-1,"href":"x"}')


def origin_rules():
    # Lines: VARNOSK_TRUSTED_HOSTS, VARNOSK_PORTAL_HOST, the address.
    write("corpus", "origin_rules", "plain", "127.0.0.1:47110\n127.0.0.1:47110\nhttp://127.0.0.1:47110/x")
    write("corpus", "origin_rules", "https-portal",
          "127.0.0.1:47111,https://portal.example\nhttps://127.0.0.1:47110\nhttp://127.0.0.1:47111/")
    write("corpus", "origin_rules", "ipv6", "[::1]:8000\n[::1]:8000\nhttp://[::1]:8000/x")
    write("corpus", "origin_rules", "any-port", "portal.example\nportal.example\nHTTP://Portal.Example:08080/")
    # Faults found: a browser reads the host as evil.com, GLib read 127.0.0.1; a
    # scheme-less entry downgraded an https portal.
    write("regressions", "origin_rules", "backslash-userinfo",
          "127.0.0.1:47110\n127.0.0.1:47110\nhttp://evil.com\\@127.0.0.1:47110/")
    write("regressions", "origin_rules", "number-host", "127.0.0.1\n127.0.0.1\nhttp://2130706433/")
    write("regressions", "origin_rules", "downgrade",
          "127.0.0.1:47111\nhttps://127.0.0.1:47110\nhttp://127.0.0.1:47111/")


def pe_file(machine, at=0x80):
    head = bytearray(at + 24)
    head[0:2] = b"MZ"
    head[0x3c:0x40] = struct.pack("<I", at)
    head[at:at + 6] = b"PE\0\0" + struct.pack("<H", machine)
    return bytes(head)


def pe_headers():
    write("corpus", "pe_header", "i386", pe_file(0x14c))
    write("corpus", "pe_header", "amd64", pe_file(0x8664))
    write("corpus", "pe_header", "arm64", pe_file(0xaa64))
    write("corpus", "pe_header", "far", pe_file(0x8664, 0x1000))
    write("corpus", "pe_header", "script", b"#!/bin/sh\nexit 0\n")


def log_writers():
    # Each line: a byte (writer in its low bit, length above it), then the line.
    def line(writer, text):
        return bytes([(len(text) << 1) | writer]) + text
    write("corpus", "log_writers", "rotation",
          b"".join(line(i % 2, b"line %02d of the log" % i) for i in range(30)))
    write("corpus", "log_writers", "escapes",
          line(0, b"a\\nb\nc\r\t\x1b[2J") + line(1, "\u009b31m 瓦诺斯克".encode("utf-8")))
    write("corpus", "log_writers", "long", line(0, b"x" * 120) + line(1, b"y" * 120) +
          line(0, b"z" * 120))


def stale_temporaries():
    # Two bytes an entry (see stale_temporaries_fuzzer.cpp): which name and what it is,
    # then its size.
    write("corpus", "stale_temporaries", "old-and-fresh", bytes([0x20, 10, 0x01, 20, 0x62, 30]))
    write("corpus", "stale_temporaries", "near-misses", bytes([0x23, 5, 0x24, 5, 0x25, 5, 0x27, 5]))
    write("corpus", "stale_temporaries", "kinds", bytes([0x28, 0, 0x31, 0, 0x3a, 0, 0xa0, 9]))


def download_resume():
    # The body's size, the leftover's share and kind, then one byte per attempt: what the
    # server does (see download_resume_fuzzer.cpp).
    write("corpus", "download_resume", "whole", bytes([4, 0, 0, 0]))
    write("corpus", "download_resume", "break-then-rest", bytes([4, 0, 0, 0x81, 0]))
    write("corpus", "download_resume", "leftover-first-part", bytes([4, 128, 0, 0]))
    write("corpus", "download_resume", "leftover-other-bytes", bytes([4, 128, 1, 0]))
    write("corpus", "download_resume", "lies", bytes([4, 64, 0, 0x83, 0x44, 5]))
    # Fault found: other bytes left by a killed program, a first answer that broke off
    # before its body, then the rest asked for and given: the whole failed its digest.
    write("regressions", "download_resume", "leftover-kept-past-an-empty-break",
          bytes([147, 1, 147, 1, 0, 112]))


if __name__ == "__main__":
    for kind in ("corpus", "regressions"):
        shutil.rmtree(os.path.join(HERE, kind), ignore_errors=True)
    tickets()
    bridge()
    code_callback()
    name_rule()
    pngs()
    templates()
    text_conv()
    host_reports()
    origin_rules()
    pe_headers()
    log_writers()
    stale_temporaries()
    download_resume()
