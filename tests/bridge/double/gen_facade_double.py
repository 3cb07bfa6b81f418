"""Writes the recording double of the facade's named families.

    gen_facade_double.py <Quv.h> <output.cpp> <family>...

A family is a member prefix ("Light" takes every Light_ member) or one member
("Window_SetScene"); "-Name" leaves a member out again. Each written member
logs one line through quvrec::Line with its name and its input arguments,
then answers with the value a test scripted (quvrec::scripted), else the
failure value of its result type; out-arguments are filled only from a
scripted value. Members whose argument types the recorder cannot show are
left to the engine and listed at the end of the output."""

import re
import sys

# Input arrays whose length the parameter name tells.
ARRAY_LENGTHS = {'m': 16, 'm16': 16, 'matrix': 16, 'xyz': 3}

FAILURE = {'void': None, 'bool': 'false', 'int': '-1', 'unsigned': '0u', 'float': '0.0f', 'double': '0.0',
           'const char*': 'nullptr', 'std::string': 'std::string()', 'const float*': 'nullptr', 'float*': 'nullptr',
           'unsigned long': '0ul', 'std::uint64_t': '0u'}

# Input arrays of particular members: their length, a number or the parameter
# that holds it (pointers that are not const would otherwise read as out-arguments).
MEMBER_ARRAYS = {('Uniform_SetValue', 'bool*'): '4', ('Uniform_SetValue', 'int*'): '4',
                 ('Uniform_SetValue', 'float*'): '16', ('Node_SetProperty', 'float*'): 'count',
                 ('Node_SetUniformBool', 'const bool*'): '4', ('Node_SetUniformInt', 'const int*'): '4',
                 ('Node_SetUniformFloat', 'const float*'): '4', ('Effect_SetProperty', 'const float*'): 'count'}

SCALARS = {'int', 'unsigned', 'float', 'double', 'bool', 'unsigned long', 'std::uint64_t'}

IN_TYPES = SCALARS | {'const char*', 'quv::Data&', 'const quv::Data&', 'quv::Linkable*', 'const quv::Linkable*',
                      'const float*', 'const QuvStencilFunc*', 'const QuvTextureCombiner*',
                      'const QuvTextureGen*', 'const std::string&', 'const QUV_AUDIO_FILTER_PARAMS&'}

OUT_TYPES = {'float*', 'int*', 'int&', 'float&', 'unsigned&', 'bool&', 'std::uint64_t&', 'std::list<int>&',
             'std::list<std::string>&', 'std::list<QuvIntersectInfo>&', 'QuvIntersectInfo&', 'bool*',
             'QUV_AUDIO_FILTER_PARAMS&'}


def class_body(text):
    start = text.index('class Quv\n')
    start = text.index('{', start) + 1
    depth, i = 1, start
    while depth:
        depth += {'{': 1, '}': -1}.get(text[i], 0)
        i += 1
    return text[start:i - 1]


def declarations(body):
    """Top-level statements of the class body, comments removed."""
    body = re.sub(r'//[^\n]*', '', body)
    statement, depth = '', 0
    for ch in body:
        if ch == '{':
            depth += 1
        elif ch == '}':
            depth -= 1
            if depth == 0:
                statement = ''
            continue
        if depth:
            continue
        if ch == ';':
            yield ' '.join(statement.split())
            statement = ''
        else:
            statement += ch


def split_params(text):
    params, depth, current = [], 0, ''
    for ch in text:
        if ch in '<(':
            depth += 1
        elif ch in '>)':
            depth -= 1
        if ch == ',' and depth == 0:
            params.append(current.strip())
            current = ''
        else:
            current += ch
    if current.strip():
        params.append(current.strip())
    return params


def parse(statement):
    m = re.match(r'^(?:virtual )?([\w:<>,\* ]+?[\*&]?)\s*\b([A-Z]\w*)\((.*)\)\s*(const)?$', statement)
    if not m or statement.startswith(('static ', 'friend ', 'template')):
        return None
    result, name, params, const = m.groups()
    parsed = []
    for param in split_params(params):
        param = param.split('=')[0].strip()
        pm = re.match(r'^(.*?)\s*\b(\w+)$', param)
        if not pm:
            return None
        kind = re.sub(r'\s*([\*&])', r'\1', pm.group(1).strip())
        parsed.append((kind, pm.group(2)))
    return ' '.join(result.split()).replace(' *', '*'), name, parsed, bool(const)


def wanted(name, families):
    if '-' + name in families:
        return False
    return name in families or name.split('_')[0] in families


def member(result, name, params, const):
    arguments = ', '.join('%s %s' % (kind, pname) for kind, pname in params)
    lines = ['%s Quv::%s(%s)%s' % (result, name, arguments, ' const' if const else ''), '{']
    lines.append('    quvrec::Line line("%s");' % name)
    outs = []
    for kind, pname in params:
        if (name, kind) in MEMBER_ARRAYS:
            lines.append('    line.array(%s, %s);' % (pname, MEMBER_ARRAYS[(name, kind)]))
        elif kind in OUT_TYPES:
            outs.append(pname)
        elif kind == 'const float*' and pname not in ARRAY_LENGTHS:
            lines.append('    line.arg(static_cast<const void*>(%s));' % pname)
        elif kind == 'const float*':
            lines.append('    line.array(%s, %d);' % (pname, ARRAY_LENGTHS[pname]))
        else:
            lines.append('    line.arg(%s);' % pname)
    lines.append('    const quvrec::Script script = line.finish();')
    for index, pname in enumerate(outs, start=1):
        lines.append('    script.fill(%d, %s);' % (index, pname))
    if result != 'void':
        lines.append('    return script.result<%s>(%s);' % (result, FAILURE[result]))
    lines.append('}')
    return '\n'.join(lines)


def main():
    header, output, families = sys.argv[1], sys.argv[2], set(sys.argv[3:])
    text = open(header, encoding='utf-8').read()
    written, skipped = [], []
    for statement in declarations(class_body(text)):
        parsed = parse(statement)
        if not parsed or not wanted(parsed[1], families):
            continue
        result, name, params, const = parsed
        if result in FAILURE and all(kind in IN_TYPES or kind in OUT_TYPES or (name, kind) in MEMBER_ARRAYS
                                     for kind, _ in params):
            written.append(member(result, name, params, const))
        else:
            skipped.append(name)
    with open(output, 'w', encoding='utf-8') as out:
        out.write('// Written by tests/bridge/double/gen_facade_double.py from core/Quv.h.\n\n')
        out.write('#include "core/Quv.h"\n#include "media/QuvAudioFilterParams.h"\n#include "tests/bridge/double/FacadeRecorder.h"\n\n')
        out.write('\n\n'.join(written) + '\n')
        out.write('\n// Left to the engine: %s\n' % (', '.join(skipped) or 'none'))


if __name__ == '__main__':
    main()
