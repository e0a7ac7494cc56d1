"""A tiny writer for Astrava documents (maps, libraries, system files, the settings file).

Documents are ISO-8859-1 text. The reader takes attribute values literally (no entities inside
quotes), so a value must not contain a double quote, and we keep '&' and '<' out of values too.
Text content is escaped with the few entities the reader knows.
"""

import os


class El:
    """An element: tag, ordered attributes, children (El, Text or Comment)."""

    def __init__(self, tag, attrs=None, children=None, **kw):
        self.tag = tag
        self.attrs = []
        for k, v in (attrs or []):
            self.set(k, v)
        for k, v in kw.items():
            self.set(k.rstrip("_"), v)
        self.children = list(children or [])

    def set(self, name, value):
        value = str(value)
        for bad in ('"', "&", "<", "\n", "\t"):
            if bad in value:
                raise ValueError(f"attribute {name} of <{self.tag}> holds {bad!r}: {value!r}")
        self.attrs.append((name, value))
        return self

    def add(self, *children):
        for c in children:
            if c is not None:
                self.children.append(c)
        return self


class Text:
    def __init__(self, text):
        self.text = text


class Raw:
    """Markup written as it is (rich text with <b>, <i>, <br/>, <p>)."""

    def __init__(self, markup):
        self.markup = markup


class Comment:
    def __init__(self, text):
        if "--" in text:
            raise ValueError(f"comment holds '--': {text!r}")
        self.text = text


def escape_text(text):
    return (text.replace("&", "&amp;").replace("<", "&lt;").replace(">", "&gt;"))


def _wrap(text, indent, width):
    lines, line = [], ""
    for word in text.split(" "):
        if line and len(line) + 1 + len(word) > width:
            lines.append(line)
            line = word
        else:
            line = f"{line} {word}" if line else word
    lines.append(line)
    return ("\n" + " " * indent).join(lines)


def _render(node, depth, out):
    pad = "  " * depth
    if isinstance(node, Comment):
        lines = node.text.split("\n")
        if len(lines) == 1:
            out.append(f"{pad}<!-- {lines[0]} -->")
        else:
            out.append(f"{pad}<!--")
            out.extend(f"{pad}  {line}".rstrip() for line in lines)
            out.append(f"{pad}-->")
        return
    if isinstance(node, Text):
        out.append(pad + escape_text(node.text))
        return
    if isinstance(node, Raw):
        out.append(pad + node.markup)
        return
    attrs = "".join(f' {k}="{v}"' for k, v in node.attrs)
    head = f"{pad}<{node.tag}{attrs}"
    if len(head) > 100 and len(node.attrs) > 1:
        # Long start tags get one attribute per line.
        lines = [f"{pad}<{node.tag}"] + [f'{pad}    {k}="{v}"' for k, v in node.attrs]
        head = "\n".join(lines)
    if not node.children:
        out.append(head + "/>")
        return
    only = node.children[0] if len(node.children) == 1 else None
    if isinstance(only, (Text, Raw)):
        body = escape_text(only.text) if isinstance(only, Text) else only.markup
        if "\n" not in body and len(head) + len(body) < 100:
            out.append(f"{head}>{body}</{node.tag}>")
            return
        if "\n" not in body:
            # Long running text is broken at blanks; the reader folds every run of whitespace
            # into one blank, so the text stays the same. The tags hug the text, so that no
            # whitespace is added at its ends.
            body = _wrap(body, len(pad) + 4, 96 - len(pad))
        out.append(f"{head}>{body}</{node.tag}>")
        return
    out.append(head + ">")
    for c in node.children:
        _render(c, depth + 1, out)
    out.append(f"{pad}</{node.tag}>")


def document(root, first_line, description, notes=""):
    """The whole file: declaration, the head comment (its second line is the description that
    the viewer's load-map display shows), then the root element."""
    head = [f"{first_line}", f"{description}"]
    if notes:
        head.append("")
        head.extend(notes.strip("\n").split("\n"))
    comment = Comment("\n".join(head))
    out = ['<?xml version="1.0" encoding="iso-8859-1"?>']
    lines = comment.text.split("\n")
    out.append(f"<!-- {lines[0]}")
    out.extend(f"     {line}".rstrip() for line in lines[1:])
    out.append("-->")
    _render(root, 0, out)
    return "\n".join(out) + "\n"


def write(path, text):
    data = text.encode("iso-8859-1")  # raises on any character outside Latin-1
    for b in data:
        if 0x80 <= b <= 0x9F:
            raise ValueError(f"{path}: C1 control byte 0x{b:02x}")
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(data)
