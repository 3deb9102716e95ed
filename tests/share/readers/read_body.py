"""Reads a request body the way a service would, with Python's own readers, and prints what it found as
JSON: a multipart body through the email package (each part's headers, name, file name and content),
an Atom document through xml.etree (element names expanded to their namespaces).

usage: read_body.py multipart CONTENT_TYPE BODY_FILE
       read_body.py atom BODY_FILE
"""
import email
import email.policy
import json
import sys
import xml.etree.ElementTree as ET


def element(node):
    return {
        "tag": node.tag,
        "attributes": dict(node.attrib),
        "text": node.text or "",
        "children": [element(child) for child in node],
    }


def read_atom(data):
    return element(ET.fromstring(data))


def read_multipart(content_type, data):
    head = ("Content-Type: %s\r\nMIME-Version: 1.0\r\n\r\n" % content_type).encode("ascii")
    message = email.message_from_bytes(head + data, policy=email.policy.HTTP)
    if not message.is_multipart():
        return {"error": "not multipart"}
    parts = []
    for part in message.iter_parts():
        payload = part.get_payload(decode=True) or b""
        found = {
            "headers": [[name, str(value)] for name, value in part.items()],
            "contentType": part.get_content_type(),
            "name": part.get_param("name", header="content-disposition") or "",
            "fileName": part.get_filename() or "",
            "size": len(payload),
            "jpeg": payload[:2] == b"\xff\xd8" and payload[-2:] == b"\xff\xd9",
        }
        if part.get_content_maintype() != "image":
            found["text"] = payload.decode("utf-8")
        if part.get_content_type() == "application/atom+xml":
            found["atom"] = read_atom(payload)
        parts.append(found)
    return {
        "subtype": message.get_content_subtype(),
        "boundary": message.get_boundary(),
        "defects": [type(d).__name__ for d in message.defects],
        "parts": parts,
    }


def main():
    mode = sys.argv[1]
    if mode == "multipart":
        with open(sys.argv[3], "rb") as body:
            result = read_multipart(sys.argv[2], body.read())
    else:
        with open(sys.argv[2], "rb") as body:
            result = read_atom(body.read())
    json.dump(result, sys.stdout)


main()
