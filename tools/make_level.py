#!/usr/bin/env python3
"""Builds level JSON from a compact description (authoring aid, not shipped).

Usage:
  make_level.py SOURCE.json OUT.json            one level
  make_level.py --all                           every source under tools/level-sources/
  make_level.py --all --solver SOLVER           also solve every shipped level again with SOLVER
                                                (build/release/snipwalk_solve_level) and store the
                                                win it finds as the source's solution

A source is a JSON object:
  name         level name
  board        board rows, far row (next to the top board) first; '.' a gap,
               a digit 1-6 a colour, a lowercase letter a-f a hidden colour 1-6
  top          piece rows, back row first; '.' empty, digit a colour, letter hidden
  empty_front  rows between the front pieces and the deadline, deadline included (default 1)
  dock         dock holes (default 3)
  hard         the hard-level flag (default false)
  hidden_edges {"column,row": ["Up", ...]} borders hidden at the start
  cell_size    board cell size (default 1.0; the spacing is 0.1)
  top_size     top cell size (default 1.0; the spacing is 0.1)
  z_offset     extra shift along z after centring (default 0)
  solution     list of chains (lists of cell names "C<column>_R<row>", row 0 nearest
               the player); written as a gesture file with a settle after each chain.
               Shipped levels take the solver's win (--solver)
  solution_prelude  gestures written before the solution's chains (closing a tutorial
               step that covers the board, say)
  output       with --all: the level file, relative to the repository root
  solution_output  with --all: the gesture file, relative to the repository root
"""
import glob, json, os, subprocess, sys, tempfile

SPACING = 0.1
COLOURS = {'1': 'Type1', '2': 'Type2', '3': 'Type3', '4': 'Type4', '5': 'Type5', '6': 'Type6'}
ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))


def r(v):
    return round(v, 4)


def colour_of(ch):
    hidden = ch.isalpha()
    return COLOURS[str('abcdef'.index(ch) + 1) if hidden else ch], hidden


def build(desc):
    board = desc['board']
    top = desc['top']
    rows = len(board); cols = len(board[0])
    if any(len(line) != cols for line in board) or any(len(line) != len(top[0]) for line in top):
        raise ValueError(desc['name'] + ': rows of unequal length')
    step = desc.get('cell_size', 1.0) + SPACING
    top_step = desc.get('top_size', 1.0) + SPACING
    front = desc.get('empty_front', 1)
    top = list(top) + ['.' * len(top[0])] * (front - 1)
    trows = len(top) + 1           # plus the empty deadline row 0
    tcols = len(top[0])
    width = max(cols * step, tcols * top_step)
    # z layout: board rows, exit ring, dock, top grid
    z_exit = rows * step
    z_dock = z_exit + 1.3
    z_top0 = z_dock + 1.3
    z_far = z_top0 + (trows - 1) * top_step
    shift = -z_far / 2.0 + desc.get('z_offset', 0.0)
    cells, chars, tops, pieces = [], [], [], []
    for ri, line in enumerate(reversed(board)):
        for c, ch in enumerate(line):
            if ch == '.':
                continue
            x = (c - (cols - 1) / 2) * step
            z = ri * step + shift
            rec = {'position': [r(x), 0, r(z)]}
            edges = desc.get('hidden_edges', {}).get(f'{c},{ri}')
            if edges:
                rec['edgesToHide'] = edges
            cells.append(rec)
            colour, hidden = colour_of(ch)
            chars.append({'matchType': colour, 'position': [r(x), 0, r(z)], 'isHidden': hidden})
    for tr in range(trows):
        for c in range(tcols):
            x = (c - (tcols - 1) / 2) * top_step
            z = z_top0 + tr * top_step + shift
            tops.append({'position': [r(x), 0, r(z)]})
    for bi, line in enumerate(reversed(top)):
        tr = bi + 1
        for c, ch in enumerate(line):
            if ch == '.':
                continue
            x = (c - (tcols - 1) / 2) * top_step
            z = z_top0 + tr * top_step + shift
            colour, hidden = colour_of(ch)
            pieces.append({'matchType': colour, 'position': [r(x), 0, r(z)], 'isHidden': hidden})
    dock = desc.get('dock', 3)
    return {
        'name': desc['name'],
        'board': {
            'isHard': desc.get('hard', False),
            'cameraWidth': r(max(width + 1.2, dock * 1.2 + 0.8)),
            'startEmptyRows': 0,
            'containers': {'cells': [0, 0, 0], 'topCells': [0, 0, 0], 'dock': [0, 0, r(z_dock + shift)]},
            'topCellsData': tops,
            'cellsData': cells,
            'charactersData': chars,
            'piecesData': pieces,
            'editorColumns': cols,
            'editorRows': rows,
            'cellSpacing': SPACING,
            'cellSize': desc.get('cell_size', 1.0),
            'topEditorColumns': tcols,
            'topEditorRows': trows,
            'topCellSpacing': SPACING,
            'topCellSize': desc.get('top_size', 1.0),
            'topBoardDockZOffset': 0,
            'dockCellsNb': dock,
            'dockCellDistance': 1.2,
            'loadInSkin': ''
        }
    }


def solution_lines(desc):
    lines = ['# Solution of ' + desc['name'] + ' (written by tools/make_level.py; shipped levels: found by snipwalk_solve_level)']
    lines += [json.dumps(gesture) for gesture in desc.get('solution_prelude', [])]
    for chain in desc['solution']:
        lines.append(json.dumps({'drag': chain}))
        lines.append(json.dumps({'settle': 10}))
    return '\n'.join(lines) + '\n'


def write(path, text):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, 'w') as out:
        out.write(text)


def solve(solver, level_path, desc, source):
    """Runs the solver on a written level; stores its win in the source. False when it finds none."""
    with tempfile.TemporaryDirectory() as work:
        found = os.path.join(work, 'solution.jsonl')
        run = subprocess.run([solver, '--assets', os.path.join(ROOT, 'assets'), '--output', found, level_path],
                             capture_output=True, text=True)
        sys.stdout.write(run.stdout)
        if run.returncode != 0:
            sys.stderr.write(run.stderr)
            return False
        desc['solution'] = [json.loads(line)['drag'] for line in open(found) if line.startswith('{"drag"')]
    with open(source, 'w') as out:
        out.write(json.dumps(desc, indent=1) + '\n')
    return True


def main(argv):
    if len(argv) in (2, 4) and argv[1] == '--all':
        solver = argv[3] if len(argv) == 4 and argv[2] == '--solver' else None
        if len(argv) == 4 and solver is None:
            sys.stderr.write(__doc__)
            return 2
        failed = 0
        for source in sorted(glob.glob(os.path.join(ROOT, 'tools', 'level-sources', '*', '*.json'))):
            desc = json.load(open(source))
            level_path = os.path.join(ROOT, desc['output'])
            write(level_path, json.dumps(build(desc), indent=1))
            if solver and 'solution_output' in desc and not solve(solver, level_path, desc, source):
                failed += 1
            if 'solution' in desc:
                write(os.path.join(ROOT, desc['solution_output']), solution_lines(desc))
        return 1 if failed else 0
    if len(argv) == 3:
        desc = json.load(open(argv[1]))
        write(os.path.abspath(argv[2]), json.dumps(build(desc), indent=1))
        return 0
    sys.stderr.write(__doc__)
    return 2


if __name__ == '__main__':
    sys.exit(main(sys.argv))
