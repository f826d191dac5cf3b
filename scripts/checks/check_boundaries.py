#!/usr/bin/env python3
"""Checks the feature boundaries of src/app that the compiler cannot see.

  qml     A feature's QML uses only its own types, those of shared/, core/
          and l10n/, and what another feature names as its front: the C++
          types of its data/, domain/ and presentation/providers/, and the
          QML of its presentation/front/. Nothing but app/ uses app/'s types.
          (The page shells of shared/widgets still read the session's user
          from auth's providers; the QML of shared/ is not checked here.)
  cycles  No two features depend on each other, directly or around a ring:
          a feature depends on another when one of its files includes one of
          the other's headers (a bare include is resolved as the compiler
          would, against the file's folder and every header folder) or its
          QML uses one of the other's types.

Usage: check_boundaries.py qml|cycles <src/app>
Exits 1 and lists every violation when there is one.
"""
import os
import re
import sys

FRONT_DIRS = ("data/", "domain/", "presentation/providers/", "presentation/front/")
QML_ELEMENT = re.compile(r"\bQML_(?:NAMED_ELEMENT\((\w+)\)|ELEMENT\b)")
CLASS = re.compile(r"^\s*(?:class|struct)\s+(\w+)\b[^;]*$", re.M)
NAMESPACE = re.compile(r"^\s*namespace\s+(\w+)\s*\{", re.M)
INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"', re.M)
IDENT = re.compile(r"\b[A-Z][A-Za-z0-9_]*\b")


def area_of(rel):
    """('feature', name, rest) for files of a feature, else (top folder, None, rest)."""
    parts = rel.split("/")
    if parts[0] == "features" and len(parts) > 2:
        return "feature", parts[1], "/".join(parts[2:])
    return parts[0] if len(parts) > 1 else "", None, rel


def is_front(rest):
    return rest.startswith(FRONT_DIRS)


def files_under(root, suffixes):
    for folder, _, names in os.walk(root):
        for name in sorted(names):
            if name.endswith(suffixes):
                path = os.path.join(folder, name)
                yield os.path.relpath(path, root).replace(os.sep, "/"), path


def strip_qml(text):
    """The QML without comments and string literals, which name no type."""
    text = re.sub(r"/\*.*?\*/", " ", text, flags=re.S)
    text = re.sub(r"//[^\n]*", " ", text)
    text = re.sub(r'"(?:\\.|[^"\\\n])*"', '""', text)
    text = re.sub(r"'(?:\\.|[^'\\\n])*'", "''", text)
    text = re.sub(r"`(?:\\.|[^`\\])*`", "``", text, flags=re.S)
    return text


def qml_types(root):
    """Each QML type name of the module -> the file that declares it."""
    types = {}
    for rel, path in files_under(root, (".qml",)):
        types[os.path.splitext(os.path.basename(rel))[0]] = rel
    for rel, path in files_under(root, (".h",)):
        text = open(path, encoding="utf-8").read()
        for match in QML_ELEMENT.finditer(text):
            if match.group(1):
                types[match.group(1)] = rel
                continue
            # QML_ELEMENT names the class (or namespace) it stands in: the
            # last one opened before it.
            before = text[: match.start()]
            owners = [(m.start(), m.group(1)) for m in CLASS.finditer(before)]
            owners += [(m.start(), m.group(1)) for m in NAMESPACE.finditer(before) if m.group(1) != "morvane"]
            if owners:
                types[max(owners)[1]] = rel
    return types


def qml_uses(root, types):
    """(qml file, type name, declaring file) for every type a QML file uses."""
    for rel, path in files_under(root, (".qml",)):
        own = os.path.splitext(os.path.basename(rel))[0]
        text = strip_qml(open(path, encoding="utf-8").read())
        for name in sorted(set(IDENT.findall(text))):
            if name != own and name in types:
                yield rel, name, types[name]


def qml_reason(user, declared):
    kind, feature, _ = area_of(user)
    target_kind, target_feature, rest = area_of(declared)
    if target_kind == "app" and kind != "app":
        return "uses the app"
    if target_kind != "feature" or kind != "feature":
        return None
    if feature != target_feature and not is_front(rest):
        return "not a front of the %s feature" % target_feature
    return None


def check_qml(root):
    types = qml_types(root)
    violations = []
    for user, name, declared in qml_uses(root, types):
        reason = qml_reason(user, declared)
        if reason:
            violations.append("%s: %s (%s, %s)" % (user, name, declared, reason))
    return violations


def header_folders(root):
    folders = set()
    for rel, _ in files_under(root, (".h",)):
        folders.add(os.path.dirname(rel))
    return folders


def resolve(root, including, header, folders):
    """The file an include names, as the compiler finds it (None: not ours)."""
    candidates = [os.path.join(os.path.dirname(including), header), header]
    candidates += [os.path.join(folder, header) for folder in sorted(folders)]
    for candidate in candidates:
        candidate = os.path.normpath(candidate).replace(os.sep, "/")
        if os.path.isfile(os.path.join(root, candidate)):
            return candidate
    return None


def feature_graph(root):
    """feature -> {feature it depends on -> the first file that shows it}."""
    graph = {}
    folders = header_folders(root)

    def depend(user, used, why):
        _, source, _ = area_of(user)
        _, target, _ = area_of(used)
        if source and target and source != target:
            graph.setdefault(source, {}).setdefault(target, why)

    for rel, path in files_under(root, (".h", ".cpp")):
        if area_of(rel)[1] is None:
            continue
        for header in INCLUDE.findall(open(path, encoding="utf-8").read()):
            found = resolve(root, rel, header, folders)
            if found:
                depend(rel, found, '%s includes "%s"' % (rel, header))
    types = qml_types(root)
    for user, name, declared in qml_uses(root, types):
        depend(user, declared, "%s uses %s" % (user, name))
    return graph


def cycles_of(graph):
    """Every strongly connected group of two or more features (Tarjan)."""
    index, low, stack, on_stack, groups = {}, {}, [], set(), []
    counter = [0]

    def visit(node):
        index[node] = low[node] = counter[0]
        counter[0] += 1
        stack.append(node)
        on_stack.add(node)
        for target in sorted(graph.get(node, {})):
            if target not in index:
                visit(target)
                low[node] = min(low[node], low[target])
            elif target in on_stack:
                low[node] = min(low[node], index[target])
        if low[node] == index[node]:
            group = []
            while True:
                member = stack.pop()
                on_stack.discard(member)
                group.append(member)
                if member == node:
                    break
            if len(group) > 1:
                groups.append(sorted(group))

    for node in sorted(graph):
        if node not in index:
            visit(node)
    return groups


def check_cycles(root):
    graph = feature_graph(root)
    violations = []
    for group in cycles_of(graph):
        lines = ["features depending on each other: " + ", ".join(group)]
        for source in group:
            for target in group:
                if target in graph.get(source, {}):
                    lines.append("    %s -> %s: %s" % (source, target, graph[source][target]))
        violations.append("\n".join(lines))
    return violations


def main(argv):
    if len(argv) != 3 or argv[1] not in ("qml", "cycles"):
        sys.stderr.write(__doc__)
        return 2
    root = argv[2]
    if argv[1] == "qml":
        violations = check_qml(root)
        title, done = "QML past a feature's front", "QML respects the fronts."
    else:
        violations = check_cycles(root)
        title, done = "Feature cycles", "No cycle between features."
    if violations:
        print("%s:\n  %s" % (title, "\n  ".join(violations)))
        return 1
    print(done)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
