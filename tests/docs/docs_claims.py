#!/usr/bin/env python3
"""Holds the README and docs/ to the tree: every link and named file exists,
every script they quote is there and parses, every test they name is one
CTest knows.

    docs_claims.py SOURCE_DIR BUILD_DIR
"""
import glob
import os
import re
import subprocess
import sys

TOP = ('app', 'ui', 'install', 'store', 'text', 'identity', 'platform', 'cmake',
       'tools', 'tests', 'bench', 'packs', 'docs', '.ci')
TOP_FILES = ('CMakeLists.txt', 'CMakePresets.json', 'README.md', 'CHANGELOG.md')
TEST_KINDS = ('host', 'wine', 'e2e', 'release', 'sign', 'size', 'lint', 'build', 'runner', 'docs', 'kit')


def slug(heading):
    text = re.sub(r'[^\w\- ]', '', heading.strip().lower())
    return text.replace(' ', '-')


def anchors(path):
    with open(path, encoding='utf-8') as f:
        return {slug(line.lstrip('#')) for line in f if line.startswith('#')}


def known_tests(build):
    listed = subprocess.run(['ctest', '--test-dir', build, '-N'], capture_output=True, text=True, check=True)
    return set(re.findall(r'Test +#\d+: (\S+)', listed.stdout))


def check(source, build):
    faults = []
    tests = known_tests(build)
    pages = [os.path.join(source, 'README.md')] + sorted(glob.glob(os.path.join(source, 'docs', '*.md')))
    for page in pages:
        name = os.path.relpath(page, source)
        here = os.path.dirname(page)
        with open(page, encoding='utf-8') as f:
            text = f.read()
        for target in re.findall(r'\]\(([^)\s]+)\)', text):
            if re.match(r'[a-z]+:', target):
                continue
            path, _, anchor = target.partition('#')
            full = os.path.normpath(os.path.join(here, path)) if path else page
            if not os.path.exists(full):
                faults.append(f'{name}: links to {target}, which is not there')
            elif anchor and full.endswith('.md') and anchor not in anchors(full):
                faults.append(f'{name}: links to {target}, a heading that is not there')
        for token in re.findall(r'`([^`\s]+)`', text):
            token = token.rstrip('.,;:')
            first = token.split('/')[0]
            if '<' in token or '$' in token:
                continue
            if (first in TOP and '/' in token) or token in TOP_FILES:
                if not glob.glob(os.path.join(source, token)):
                    faults.append(f'{name}: names {token}, which is not there')
            elif first in TEST_KINDS and re.fullmatch(r'[a-z0-9]+\.[\w.-]+', token) and not token.endswith(
                    ('.cpp', '.h', '.sh', '.py', '.md', '.ini', '.png', '.exe', '.cmake')):
                if token not in tests:
                    faults.append(f'{name}: names the test {token}, which CTest does not know')
        for script in set(re.findall(r'(?:^|[\s`(])(?:bash )?(tools/[\w.-]+\.sh)', text)):
            path = os.path.join(source, script)
            if not os.path.exists(path):
                faults.append(f'{name}: quotes {script}, which is not there')
            elif subprocess.run(['bash', '-n', path]).returncode != 0:
                faults.append(f'{name}: quotes {script}, which does not parse')
    return faults


def main():
    faults = check(sys.argv[1], sys.argv[2])
    for fault in faults:
        print(fault)
    print(f'docs: {len(faults)} claims that do not hold')
    return 1 if faults else 0


if __name__ == '__main__':
    sys.exit(main())
