#!/usr/bin/env python3
"""Fails when the app's QML may draw a text from the service or the learner
as markup.

Qt's Text and Label default to Text.AutoText, and the controls' own labels
(IconLabel in buttons, delegates, menu items, a ComboBox's default delegate,
ToolTip's Text) render anything that looks like HTML: tags vanish, pictures
are fetched from any host, and in a menu Qt 6.4 crashes laying one out.

A text is fixed when it is a string literal, a string of AppLocalizations, or
a choice or join of those; any other text may come from outside and must be
drawn as plain text:
- Text and Label set `textFormat: Text.PlainText`;
- a button, delegate, menu item or ToolTip draws it through a `contentItem`
  of its own (whose label this check reads in turn);
- a Dialog draws its title through a `header` of its own;
- every ComboBox has a `delegate` of its own;
- Qt's attached `ToolTip.text` takes fixed texts only (PlainToolTip is ours).
A component of ours is checked as its root type with its root's bindings, so
`AppButton { text: x }` passes because AppButton draws through a plain label.
Rich text is allowed only in RICH_TEXT_FILES, the app's own HTML and Markdown
path.

Usage: check_qml_plain_text.py <src/app>
"""
import pathlib
import re
import sys

# The app's own HTML/Markdown path: the only items that may draw rich text.
RICH_TEXT_FILES = {
    "shared/widgets/HtmlTextBlock.qml",
    "shared/widgets/HtmlBlocksView.qml",
    "features/ai/presentation/widgets/MessageBubble.qml",
    "features/store/presentation/widgets/StoreHtmlDescription.qml",
}

LABELS = {"Text", "Label"}
CONTROLS = {"Button", "RoundButton", "ToolButton", "DelayButton", "ItemDelegate", "TabButton",
            "MenuItem", "MenuBarItem", "CheckBox", "RadioButton", "Switch", "CheckDelegate",
            "RadioDelegate", "SwitchDelegate", "SwipeDelegate", "ToolTip"}
RICH_FORMATS = re.compile(r"\b(RichText|StyledText|MarkdownText|AutoText)\b")

STRING = re.compile(r'"(?:[^"\\\n]|\\.)*"|\'(?:[^\'\\\n]|\\.)*\'|`(?:[^`\\]|\\.)*`')
COMMENT = re.compile(r"//[^\n]*|/\*.*?\*/", re.S)
ELEMENT = re.compile(r"^(?:.*:\s*)?([A-Z]\w*(?:\.[A-Z]\w*)*)(?:\s+on\s+[\w.]+)?$")
BINDING = re.compile(r"^(?:(?:readonly|required|default)\s+)*(property\s+\S+\s+)?([\w.]+)\s*:\s*(.*)$", re.S)
FIXED_ATOM = re.compile(r'^(?:""|(?:AppLocalizations|MaterialIcons|UserIcons)\.\w+|qsTr\(""\))$')


class Element:
    def __init__(self, type_name, line, role):
        self.type = type_name.split(".")[-1]
        self.line = line
        self.role = role  # the property it is assigned to, if any
        self.bindings = {}
        self.children = []


def strip(source):
    """Blanks comments and turns every string literal into "", keeping lines."""
    def blank(match):
        return "\n" * match.group(0).count("\n")
    out, pos = [], 0
    pattern = re.compile(STRING.pattern + "|" + COMMENT.pattern, re.S)
    for match in pattern.finditer(source):
        out.append(source[pos:match.start()])
        out.append('""' if match.group(0)[0] in "\"'`" else blank(match))
        pos = match.end()
    out.append(source[pos:])
    return "".join(out)


def statements(source):
    """Yields (line, text) for every statement, "{" and "}" of stripped QML; a
    statement runs on while brackets are open or an operator joins two lines."""
    lines = source.split("\n")
    number = 0
    while number < len(lines):
        start, text = number + 1, lines[number]
        while number + 1 < len(lines) and (
                text.count("(") + text.count("[") > text.count(")") + text.count("]")
                or re.search(r"([-+*/?:,=&|(\[!<>])\s*$", text)
                or re.match(r"\s*([-+*/?:.&|]|$)", lines[number + 1]) and lines[number + 1].strip()):
            number += 1
            text += " " + lines[number]
        number += 1
        current, depth = "", 0
        for ch in text:
            depth += 1 if ch in "([" else -1 if ch in ")]" else 0
            if depth <= 0 and ch in "{};":
                if current.strip():
                    yield start, current.strip()
                if ch != ";":
                    yield start, ch
                current = ""
            else:
                current += ch
        if current.strip():
            yield start, current.strip()


def parse(path):
    """The root element of a QML file, or None."""
    items = list(statements(strip(path.read_text(encoding="utf-8"))))
    stack, root = [], None
    for index, (line, text) in enumerate(items):
        top = stack[-1] if stack else None
        if text == "}":
            if stack:
                stack.pop()
            continue
        if text == "{":
            if index == 0 or items[index - 1][1] in "{}":
                stack.append("block")
            continue
        opens = index + 1 < len(items) and items[index + 1][1] == "{"
        binding = BINDING.match(text)
        if opens:
            element = ELEMENT.match(text)
            if element and (top is None or isinstance(top, Element)):
                child = Element(element.group(1), line, binding.group(2) if binding else None)
                if top is None:
                    root = root or child
                else:
                    top.children.append(child)
                stack.append(child)
                value = "{element}"
            else:
                stack.append("block")
                value = "{block}"
        else:
            value = binding.group(3).strip() if binding else None
        if isinstance(top, Element) and binding and not binding.group(1):
            top.bindings[binding.group(2)] = value
    return root


def split_top(expression, separator):
    parts, depth, current = [], 0, ""
    for ch in expression:
        depth += ch in "([" and 1 or ch in ")]" and -1 or 0
        if ch == separator and depth == 0:
            parts.append(current)
            current = ""
        else:
            current += ch
    return parts + [current]


def is_fixed(expression):
    """True for a literal, an AppLocalizations string, or a choice or join of those."""
    expression = expression.strip()
    while expression.startswith("(") and expression.endswith(")") and len(split_top(expression[1:-1], ")")) == 1:
        expression = expression[1:-1].strip()
    choice = split_top(expression, "?")
    if len(choice) > 1:
        branches = split_top("?".join(choice[1:]), ":")
        return len(branches) >= 2 and is_fixed(branches[0]) and is_fixed(":".join(branches[1:]))
    return all(FIXED_ATOM.match(part.strip()) for part in split_top(expression, "+"))


def walk(element):
    yield element
    for child in element.children:
        yield from walk(child)


def main():
    source_dir = pathlib.Path(sys.argv[1])
    files = sorted(source_dir.rglob("*.qml"))
    roots = {path: parse(path) for path in files}
    # Our components, by name: checked as their root type, with its bindings.
    components = {path.stem: root for path, root in roots.items() if root is not None}

    def resolved(element, seen=()):
        root = components.get(element.type)
        if root is None or element.type in seen:
            return element.type, dict(element.bindings)
        base, bindings = resolved(root, seen + (element.type,))
        bindings.update(element.bindings)
        return base, bindings

    problems = []
    for path, root in roots.items():
        if root is None:
            continue
        name = path.relative_to(source_dir).as_posix()
        for element in walk(root):
            base, bindings = resolved(element)
            own = element.bindings

            def report(what):
                problems.append(f"{name}:{element.line}: {element.type}: {what}")

            text = own.get("text")
            dynamic = text is not None and not is_fixed(text)
            text_format = bindings.get("textFormat", "")
            # A fixed text of the app may mark itself up (an underlined word);
            # anything else rich belongs to the HTML/Markdown path.
            if ("textFormat" in own and RICH_FORMATS.search(own["textFormat"]) and name not in RICH_TEXT_FILES
                    and (text is None or dynamic)):
                report("rich text outside the app's HTML/Markdown path")
            if base in LABELS and dynamic and not re.fullmatch(r"(Text|Label)\.PlainText", text_format):
                report(f"text '{text}' needs textFormat: Text.PlainText")
            if base in CONTROLS and dynamic and "contentItem" not in bindings:
                report(f"text '{text}' needs a plain-text contentItem")
            if base == "Dialog" and "title" in own and not is_fixed(own["title"]) and "header" not in bindings:
                report(f"title '{own['title']}' needs a plain-text header")
            if base == "ComboBox" and "delegate" not in bindings:
                report("needs a delegate drawing its items as plain text")
            if "ToolTip.text" in own and not is_fixed(own["ToolTip.text"]):
                report(f"attached ToolTip.text '{own['ToolTip.text']}' renders markup: use a plain ToolTip")

    if problems:
        print("Texts that may be drawn as markup:\n  " + "\n  ".join(problems))
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
