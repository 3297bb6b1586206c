#!/usr/bin/env python3
"""Drawings whose shape once made the SVG reader slow, and plain drawings to set them against.

    gen_read_shapes.py DIR            writes DIR/<shape>.svg for every shape below
    gen_read_shapes.py DIR --plain N  writes DIR/plain-N.svg, a plain drawing of N bytes

Each shape begins with a layer of two paths that join (so that a join has work to do) and
then holds the shape.  The plain drawing is one layer of short lines ten points apart, which
join with nothing.  Standard library only; the same arguments give the same bytes.
"""
import argparse
import os

SVG = "http://www.w3.org/2000/svg"
JOINABLE = '<g id="joinable"><path d="M0 0 L10 0"/><path d="M10 0 L20 0"/></g>\n'
MB = 1000 * 1000


def drawing(body, doctype="", root_attributes=""):
    return ('<?xml version="1.0" encoding="UTF-8"?>\n' + doctype +
            '<svg xmlns="%s"%s>\n' % (SVG, root_attributes) + JOINABLE + body + "</svg>\n")


def subset(*entities):
    return "<!DOCTYPE svg [\n" + "".join('<!ENTITY %s "%s">\n' % e for e in entities) + "]>\n"


def paths(count):
    return "".join('<path d="M0 %d L5 %d"/>\n' % (10 * i + 20, 10 * i + 20) for i in range(count))


def shapes():
    big = ("a", "x" * MB)
    yield ("entity-named-2000", "a 1 MB entity named 2,000 times in one xmlns:q",
           drawing("", subset(big), ' xmlns:q="%s"' % ("&a;" * 2000)))
    yield ("entity-on-20000-groups", "20,000 <g xmlns:q> naming that 1 MB entity",
           drawing("".join('<g xmlns:q="&a;"><path d="M0 %d L5 %d"/></g>\n' % (i, i)
                           for i in range(20, 200020, 10)), subset(big)))
    yield ("nested-styles-50000", "50,000 nested <g><style>a{}</style>",
           drawing("<g><style>a{}</style>" * 50000 + "</g>" * 50000 + "\n"))
    yield ("cdata-100000", "5,000 nested groups, one <style> of 100,000 CDATA sections",
           drawing("<g>" * 5000 + "<style>" + "<![CDATA[a{}]]>" * 100000 + "</style>" + "</g>" * 5000 +
                   "\n"))
    yield ("bindings-100000", "100,000 xmlns:pN on the root and 150,000 <q:a/>",
           drawing("<g>" + "<q:a/>" * 150000 + "</g>\n", "",
                   "".join(' xmlns:p%d="u%d"' % (i, i) for i in range(100000))))
    yield ("amps-in-xmlns", "xmlns:q of 1,000,000 '&'", drawing("", "", ' xmlns:q="%s"' % ("&" * MB)))
    yield ("amps-in-id", "the same run of '&' in an id", drawing('<path id="%s" d="M0 30 L5 30"/>\n' % ("&" * MB)))
    yield ("amps-in-style", "the same run of '&' in a style",
           drawing('<path style="%s" d="M0 30 L5 30"/>\n' % ("&" * MB)))
    # Shapes of the same kinds that the table of the fault did not list.
    yield ("url-run-in-sheet", "a style sheet of 200,000 'url(#' and no end",
           drawing("<style>" + "url(#" * 200000 + "</style>\n"))
    yield ("url-run-in-attribute", "a clip-path of 200,000 'url(#' and no end",
           drawing('<path clip-path="%s" d="M0 30 L5 30"/>\n' % ("url(#" * 200000)))
    laughs = [("l0", "lol" * 10)] + [("l%d" % i, "&l%d;" % (i - 1) * 10) for i in range(1, 10)]
    yield ("entity-laughs", "entities of 10 entities, 10 deep, on the root and 20,000 groups",
           drawing("".join('<g xmlns:q="&l9;"/>\n' for _ in range(20000)), subset(*laughs),
                   ' xmlns:q="&l9;"'))
    yield ("entity-of-empty-entities", "an entity of 200,000 empty ones on 20,000 groups",
           drawing("".join('<g xmlns:q="&a;"/>\n' for _ in range(20000)), subset(("e", ""), ("a", "&e;" * 200000))))
    chain = [("c0", SVG)] + [("c%d" % i, "&c%d;" % (i - 1)) for i in range(1, 50000)]
    yield ("entity-chain-50000", "50,000 entities each naming the next, on 20,000 groups",
           drawing("".join('<g xmlns:q="&c49999;"/>\n' for _ in range(20000)), subset(*chain)))
    yield ("entity-loop", "two entities naming each other, on 20,000 groups",
           drawing("".join('<g xmlns:q="&a;"/>\n' for _ in range(20000)), subset(("a", "&b;"), ("b", "&a;"))))
    yield ("long-root-namespace", "a 5 MB namespace on the root (refused)",
           '<svg xmlns="http://example.com/%s"/>\n' % ("n" * (5 * MB)))


def plain(size):
    head = '<?xml version="1.0" encoding="UTF-8"?>\n<svg xmlns="%s">\n<g id="lines">\n' % SVG
    tail = "</g>\n</svg>\n"
    body = []
    length = len(head) + len(tail)
    i = 0
    while True:
        line = '<path d="M0 %d L5 %d"/>\n' % (10 * i, 10 * i)
        if length + len(line) > size:
            break
        body.append(line)
        length += len(line)
        i += 1
    return head + "".join(body) + " " * (size - length) + tail


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("dir")
    parser.add_argument("--plain", type=int)
    args = parser.parse_args()
    if args.plain is not None:
        with open(os.path.join(args.dir, "plain-%d.svg" % args.plain), "w", encoding="utf-8") as f:
            f.write(plain(args.plain))
        return
    for name, what, text in shapes():
        with open(os.path.join(args.dir, name + ".svg"), "w", encoding="utf-8") as f:
            f.write(text)
        print("%s\t%s" % (name, what))


if __name__ == "__main__":
    main()
