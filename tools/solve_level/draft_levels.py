#!/usr/bin/env python3
"""Drafts level sources for a slot of the level list (authoring aid, not shipped).

Usage:
  draft_levels.py SOLVER PLANS.json TAG [TAG ...]

For each plan of PLANS.json whose "tag" is given, it makes "candidates" random
boards (one-colour regions of 2 to "maxreg" cells, colours kept balanced and
unlike their neighbours; "gaps" gaps, a "hidden" share of hidden characters),
a top board of "tcols" x "trows" pieces drawn from the board's colours (every
colour present, never more pieces than characters of a colour, a
"hidden_back" share of the back pieces hidden), solves each with SOLVER
(build/release/snipwalk_solve_level) and keeps the winnable one whose
difficulty is nearest to "target". The kept source, with the solver's win as
its solution, is written to tools/level-sources/levels/LevelTAG.json; run
make_level.py --all afterwards. A plan may also give "board" and "top" as
they stand (then only the solution is found), and "front", "dock", "hard",
"cell_size", "top_size", "seed" as in make_level.py.
"""
import json, os, random, subprocess, sys, tempfile

sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
import make_level

ROOT = make_level.ROOT
SIDES = ((1, 0), (-1, 0), (0, 1), (0, -1))


def draft_board(rng, plan):
    cols, rows, colours = plan['cols'], plan['rows'], plan['colours']
    grid = [[None] * cols for _ in range(rows)]  # text order: row 0 is the far row
    cells = [(r, c) for r in range(rows) for c in range(cols)]
    gaps = set()
    for _ in range(1000):
        if len(gaps) >= plan.get('gaps', 0):
            break
        r, c = rng.choice(cells)
        if r != 0:  # the far row stays whole
            gaps.add((r, c))
    for r, c in gaps:
        grid[r][c] = '.'
    count = {colour: 0 for colour in colours}
    free = [cell for cell in cells if cell not in gaps]
    rng.shuffle(free)
    for r, c in free:
        if grid[r][c] is not None:
            continue
        region = [(r, c)]
        grid[r][c] = '?'
        for _ in range(rng.randint(2, plan.get('maxreg', 4)) - 1):
            options = [(rr + dr, cc + dc) for rr, cc in region for dr, dc in SIDES
                       if 0 <= rr + dr < rows and 0 <= cc + dc < cols and grid[rr + dr][cc + dc] is None]
            if not options:
                break
            nr, nc = rng.choice(options)
            grid[nr][nc] = '?'
            region.append((nr, nc))
        near = {grid[rr + dr][cc + dc] for rr, cc in region for dr, dc in SIDES
                if 0 <= rr + dr < rows and 0 <= cc + dc < cols and grid[rr + dr][cc + dc] not in (None, '?', '.')}
        options = [colour for colour in colours if colour not in near] or list(colours)
        fewest = min(count[colour] for colour in options)
        colour = rng.choice([colour for colour in options if count[colour] == fewest])
        for rr, cc in region:
            grid[rr][cc] = colour
        count[colour] += len(region)
    hidden = plan.get('hidden', 0)
    return [''.join('abcdef'[int(ch) - 1] if ch != '.' and rng.random() < hidden else ch for ch in line)
            for line in grid]


def draft_top(rng, board, plan):
    tcols, trows = plan['tcols'], plan['trows']
    counts = {}
    for line in board:
        for ch in line:
            if ch != '.':
                digit = ch if ch.isdigit() else str('abcdef'.index(ch) + 1)
                counts[digit] = counts.get(digit, 0) + 1
    total = tcols * trows
    if sum(counts.values()) < total or len(counts) > total:
        return None
    share = {digit: 1 for digit in counts}
    while sum(share.values()) < total:
        options = [digit for digit in counts if share[digit] < counts[digit]]
        if not options:
            return None
        digit = max(options, key=lambda d: counts[d] - share[d] * 1.5 + rng.random())
        share[digit] += 1
    pieces = [digit for digit, n in share.items() for _ in range(n)]
    rng.shuffle(pieces)
    hidden = plan.get('hidden_back', 0)
    return [''.join('abcdef'[int(ch) - 1] if row < trows - 1 and rng.random() < hidden else ch
                    for ch in pieces[row * tcols:(row + 1) * tcols]) for row in range(trows)]


def solve(solver, desc, work):
    level = os.path.join(work, 'level.json')
    found = os.path.join(work, 'solution.jsonl')
    figures = os.path.join(work, 'figures.json')
    with open(level, 'w') as out:
        json.dump(make_level.build(desc), out)
    run = subprocess.run([solver, '--assets', os.path.join(ROOT, 'assets'), '--output', found,
                          '--figures', figures, level], capture_output=True, text=True)
    if run.returncode != 0:
        return None
    result = json.load(open(figures))
    result['solution'] = [json.loads(line)['drag'] for line in open(found) if line.startswith('{"drag"')]
    return result


def draft(solver, plan):
    rng = random.Random(plan.get('seed', 1))
    best = None
    with tempfile.TemporaryDirectory() as work:
        for _ in range(plan.get('candidates', 8)):
            board = plan.get('board') or draft_board(rng, plan)
            top = plan.get('top') or draft_top(rng, board, plan)
            if top is None:
                continue
            desc = {'name': plan['name'], 'board': board, 'top': top, 'empty_front': plan.get('front', 2),
                    'dock': plan.get('dock', 3), 'hard': plan.get('hard', False)}
            for key in ('cell_size', 'top_size'):
                if key in plan:
                    desc[key] = plan[key]
            result = solve(solver, desc, work)
            if result is None:
                continue
            miss = abs(result['difficulty'] - plan.get('target', 0))
            if best is None or miss < best[0]:
                best = (miss, desc, result)
            if miss <= 2:
                break
    return best


def main(argv):
    if len(argv) < 4:
        sys.stderr.write(__doc__)
        return 2
    solver, plans, tags = argv[1], json.load(open(argv[2])), set(argv[3:])
    failed = 0
    for plan in plans:
        if plan['tag'] not in tags:
            continue
        best = draft(solver, plan)
        if best is None:
            print(plan['tag'], 'no winnable draft')
            failed += 1
            continue
        _, desc, result = best
        desc['solution'] = result['solution']
        desc['output'] = 'assets/Levels/Level%s.json' % plan['tag']
        desc['solution_output'] = 'tests/levels/level_%s.jsonl' % plan['tag']
        with open(os.path.join(ROOT, 'tools', 'level-sources', 'levels', 'Level%s.json' % plan['tag']), 'w') as out:
            out.write(json.dumps(desc, indent=1) + '\n')
        print(plan['tag'], plan['name'], 'difficulty', result['difficulty'], 'target', plan.get('target', 0))
    return 1 if failed else 0


if __name__ == '__main__':
    sys.exit(main(sys.argv))
