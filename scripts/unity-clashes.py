#!/usr/bin/python3
"""Lists the file-local names (anonymous namespaces, namespace-scope static and const) that more
than one .cpp under a folder defines in the same namespace, or one of them in the global one.

In a unity batch such files share one translation unit: a second definition of a constant is an
error, and a same-named helper with other parameter types becomes an overload that may be picked
silently, so such names need distinct spellings. Aliases of the same type may be declared twice
and are not listed. A rough parse (braces, statements), no compiler: a clean report is the start,
the build is the check.
    usage: scripts/unity-clashes.py <folder>     (exit status 1 when names clash)
"""
import collections
import os
import re
import sys

IDENT = r'[A-Za-z_]\w*'
NOT_NAMES = {'__attribute__', 'alignas', 'decltype', 'noexcept', 'sizeof', 'requires', 'if',
             'target_clones', 'target', 'always_inline', 'const', 'constexpr'}


def blank(src):
    """Comments, string and character literals as spaces (newlines kept)."""
    pattern = (r'//[^\n]*|/\*.*?\*/|R"([^(]*)\(.*?\)\1"|"(?:\\.|[^"\\\n])*"'
               r"|'(?:\\.|[^'\\\n])*'")
    return re.sub(pattern, lambda m: re.sub(r'[^\n]', ' ', m.group(0)), src, flags=re.S)


def declared(head):
    """(name, alias definition or None) of one namespace-scope declaration head, or None."""
    head = re.sub(r'__attribute__\s*\(\(.*?\)\)', ' ', head)
    head = re.sub(r'\[\[.*?\]\]', ' ', re.sub(r'\s+', ' ', head)).strip()
    m = re.match(r'^(?:template ?<.*?> ?)?(?:struct|class|enum(?: class| struct)?|union) (' +
                 IDENT + r')', head)
    if m:
        return m.group(1), None
    m = re.match(r'^using (' + IDENT + r') ?= ?(.*)$', head)
    if m:
        return m.group(1), m.group(2)
    if head.startswith(('using ', 'typedef', 'friend')):
        return None
    before_value = head.split('=')[0]
    for m in re.finditer(r'(' + IDENT + r')\s*\(', before_value):
        if m.group(1) in NOT_NAMES:
            continue
        if m.group(1).startswith('operator'):
            return None
        return m.group(1), None
    if '(' in before_value:
        return None
    m = re.search(r'(' + IDENT + r')\s*(?:\[[^\]]*\])*\s*(?:\{.*)?$', before_value.strip())
    if m and m.group(1) not in NOT_NAMES:
        return m.group(1), None
    return None


def local_names(path):
    """{(enclosing named namespaces, name): alias definition or None} of one file."""
    text = blank(open(path, encoding='utf-8', errors='replace').read())
    found = {}
    stack = []  # 'anon', a namespace's name, or None for any other brace
    start = 0
    for m in re.finditer(r'[{};]', text):
        head = re.sub(r'^\s*#.*$', '', text[start:m.start()], flags=re.M).strip()
        start = m.end()
        at_namespace_scope = None not in stack
        anonymous = 'anon' in stack
        if m.group(0) == '}':
            if stack:
                stack.pop()
            continue
        if m.group(0) == '{':
            if re.search(r'\bnamespace$', head):
                stack.append('anon')
                continue
            named = re.search(r'\bnamespace ([\w:]+)$', head)
            if named or re.search(r'extern\s+"C"$', head):
                stack.append(named.group(1) if named else '')
                continue
            stack.append(None)
        if not at_namespace_scope or not head or head.startswith('using namespace'):
            continue
        flat = re.sub(r'\s+', ' ', head)
        static = re.match(r'^(?:template ?<.*?> ?)?(?:(?:inline|constexpr|const) )*static\b', flat)
        constant = (re.match(r'^(?:(?:inline|static) )*(?:constexpr|const)\b', flat) and
                    '(' not in flat.split('=')[0])
        if not (anonymous or static or constant):
            continue
        d = declared(head)
        if d:
            space = '::'.join(s for s in stack if s not in ('anon', None, ''))
            found[(space, d[0])] = d[1]
    return found


def main():
    root = sys.argv[1]
    by_name = collections.defaultdict(list)
    for folder, _, files in os.walk(root):
        for f in sorted(files):
            if f.endswith('.cpp'):
                path = os.path.join(folder, f)
                for (space, name), alias in local_names(path).items():
                    by_name[name].append((space, os.path.relpath(path, root), alias))
    clashes = 0
    for name in sorted(by_name):
        entries = by_name[name]
        spaces = collections.Counter(space for space, _, _ in entries)
        if len(entries) < 2 or not (max(spaces.values()) > 1 or '' in spaces):
            continue
        if all(alias is not None for _, _, alias in entries) and \
                len({alias for _, _, alias in entries}) == 1:
            continue
        clashes += 1
        print(name + ': ' + ' '.join(f'{path}[{space or "::"}]' for space, path, _ in entries))
    return 1 if clashes else 0


if __name__ == '__main__':
    sys.exit(main())
