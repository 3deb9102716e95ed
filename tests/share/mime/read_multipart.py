#!/usr/bin/env python3
"""Reads a multipart request body the way a mail or web library does, independently of the program's own
writer and of the tests' decoder: argv[1] is the Content-Type header's value, argv[2] the body's file.
Prints one JSON object: whether the message parsed without defects, and its parts in order, each with its
form name, file name, content type, transfer encoding, size, and its text when it has no file name."""
import email.parser
import email.policy
import json
import sys


def main():
    content_type, path = sys.argv[1], sys.argv[2]
    with open(path, "rb") as body:
        raw = body.read()
    head = ("Content-Type: %s\r\nMIME-Version: 1.0\r\n\r\n" % content_type).encode("ascii")
    message = email.parser.BytesParser(policy=email.policy.HTTP).parsebytes(head + raw)
    parts = []
    defects = [type(d).__name__ for d in message.defects]
    for part in message.iter_parts() if message.is_multipart() else []:
        defects += [type(d).__name__ for d in part.defects]
        payload = part.get_payload(decode=True) or b""
        entry = {
            "name": part.get_param("name", header="content-disposition"),
            "filename": part.get_filename(),
            "type": part.get_content_type() if part.get("Content-Type") else None,
            "encoding": part.get("Content-Transfer-Encoding"),
            "size": len(payload),
            "jpeg": payload[:3] == b"\xff\xd8\xff",
        }
        if entry["filename"] is None:
            entry["text"] = payload.decode("utf-8")
        parts.append(entry)
    print(json.dumps({"multipart": message.is_multipart(), "defects": defects, "parts": parts,
                      "boundary": message.get_boundary(), "ends": raw.endswith(b"--" + message.get_boundary().encode() + b"--\r\n")}))


if __name__ == "__main__":
    main()
