#!/usr/bin/env python3
"""Plays the fight world's stages from the authored tables, to check their balance.

Every fight is fought by fightsim, the game's own fight code on the compiled
content (the heroes' real clips), so the fight rules live only in the game.
This script is the player: the guided purchases of stages 1 and 2, then on
every later stage it buys the cheaper hero while the gold button would show
(price < gold), merges every equal pair and lines melee up in front, ranged
behind. A won fight pays bonus x bonusBuff, a lost one bonus x its
deamgePercent, as the result page books them; the player buys again and
retries.

    tools/balance/simulate.py --fightsim PATH --content DIR [--tables DIR] [--stages] [--fight STAGE]

Exits 1 when a check fails: stages 1 and 2 must be won with the guide's
heroes (either way the stage-2 merge is dragged), bonus and hpCoefficient
must rise from stage to stage, and the merging player must clear every
stage within MAX_TRIES fights.
"""

import argparse
import json
import os
import subprocess
import sys
from concurrent.futures import ThreadPoolExecutor

FRAME = 1 / 45  # fightsim steps the fight once a frame
MAX_TRIES = 3

CELL_ORDER = [3, 2, 4, 1, 5, 8, 7, 9, 6, 10, 13, 12, 14, 11, 15]
FRONT_FIRST = [13, 12, 14, 11, 15, 8, 7, 9, 6, 10, 3, 2, 4, 1, 5]
BACK_FIRST = [3, 2, 4, 1, 5, 8, 7, 9, 6, 10, 13, 12, 14, 11, 15]
MELEE, RANGED = 1, 2


def read_tsv(path):
    rows, columns = [], None
    with open(path, encoding="utf-8") as f:
        for line in f.read().split("\n"):
            line = line.rstrip("\r")
            if not line or line.startswith("#"):
                continue
            cells = line.split("\t")
            if columns is None:
                columns = cells
            elif len(cells) != len(columns):
                sys.exit(f"{path}: a row has {len(cells)} cells, the header {len(columns)}")
            else:
                rows.append(dict(zip(columns, cells)))
    return rows


class Tables:
    """What the player sees of the tables: hero lines and levels, prices and rewards."""

    def __init__(self, directory):
        self.roles = {}
        for row in read_tsv(os.path.join(directory, "RoleData.tsv")):
            role = {k: int(row[k]) for k in ("ID", "level", "type", "upgradeId")}
            role["lifeValue"] = float(row["lifeValue"])
            self.roles[role["ID"]] = role
        self.stages = []
        for row in read_tsv(os.path.join(directory, "StageData.tsv")):
            ids = [int(x) for x in row["roleIds"].split(",")]
            cells = [int(x) for x in row["cellIndex"].split(",")]
            self.stages.append({
                "ID": int(row["ID"]), "layout": dict(zip(cells, ids)), "bonus": float(row["bonus"]),
                "bonusBuff": int(row["bonusBuff"]), "diamond": int(row["diamond"]),
                "buyRate": float(row["buyRate"]), "buyCoefficient": float(row["buyCoefficient"]),
                "hpCoefficient": float(row["hpCoefficient"])})

    def stage(self, number):
        return self.stages[min(number, len(self.stages)) - 1]


class FightSim:
    """One fightsim process that fights the own board against a stage, one fight a line."""

    def __init__(self, program, content, tables):
        self.tables = tables
        self.command = [program, "--boards", "-", "--content", content]
        # Its error line, if any, goes straight to our stderr.
        self.process = subprocess.Popen(self.command, stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True)

    def __enter__(self):
        return self

    def __exit__(self, *_):
        self.process.stdin.close()
        if self.process.wait() != 0:
            sys.exit(f"{' '.join(self.command)} failed with exit code {self.process.returncode}")

    def __call__(self, own_board, stage):
        board = ",".join(f"{cell}:{hero}" for cell, hero in sorted(own_board.items()))
        self.process.stdin.write(f"{stage} {board}\n")
        self.process.stdin.flush()
        line = self.process.stdout.readline()
        if not line:
            sys.exit(f"{' '.join(self.command)} stopped at the fight '{stage} {board}'")
        result = json.loads(line)
        full = sum(self.tables.roles[h]["lifeValue"] for h in own_board.values())
        # A fight still running at fightsim's step limit is lost.
        return {
            "win": result["win"] is True,
            "damage": result["deamgePercent"],
            "own_left": sum(h["life"] for h in result["own"]) / full if full else 0.0,
            "seconds": (result["steps"] or 0) * FRAME,
        }


class Player:
    """The player record and a sensible, greedy way to spend it."""

    def __init__(self, tables, merges=True):
        self.tables, self.merges = tables, merges
        self.gold, self.diamonds, self.stage, self.losses = 2.0, 0, 1, 0
        self.total = {MELEE: 1, RANGED: 1}
        self.on_stage = {MELEE: 1, RANGED: 1}
        self.board = {3: 101}
        self.bought = 0

    def cost(self, kind):
        row = self.tables.stage(self.stage)
        return row["buyCoefficient"] * (2 * self.total[kind]) + row["buyRate"] * (self.on_stage[kind] - 1)

    def free_cell(self):
        return next((c for c in CELL_ORDER if c not in self.board), 0)

    def buy(self, kind):
        cost = self.cost(kind)
        cell = self.free_cell()
        if cost > self.gold or cell == 0:
            return 0
        self.gold -= cost
        self.on_stage[kind] += 1
        self.board[cell] = 101 if kind == MELEE else 201
        self.bought += 1
        return cell

    def merge_all(self):
        merged = True
        while merged:
            merged = False
            cells = sorted(self.board)
            for i, a in enumerate(cells):
                role = self.tables.roles[self.board[a]]
                b = next((c for c in cells[i + 1:] if self.board[c] == self.board[a]), None)
                if b is not None and role["upgradeId"]:
                    del self.board[b]
                    self.board[a] = role["upgradeId"]
                    merged = True
                    break

    def arrange(self):
        """Strongest melee to the front centre, strongest ranged to the back centre."""
        heroes = sorted(self.board.values(), key=lambda i: -self.tables.roles[i]["level"])
        board = {}
        for kind, order in ((MELEE, FRONT_FIRST), (RANGED, BACK_FIRST)):
            free = [c for c in order if c not in board]
            for hero_id, cell in zip([i for i in heroes if self.tables.roles[i]["type"] == kind], free):
                board[cell] = hero_id
        self.board = board

    def spend(self):
        while True:
            affordable = [k for k in (MELEE, RANGED) if self.cost(k) < self.gold]
            if not affordable or not self.free_cell():
                break
            self.buy(min(affordable, key=lambda k: (self.cost(k), k)))
            if self.merges:
                self.merge_all()
        self.arrange()

    def prepare(self, stage2_drag_to=13):
        """The purchases and moves the page allows before the fight."""
        if self.stage == 1 and self.on_stage[RANGED] == 1 and self.losses <= 1:
            self.buy(RANGED)
            if self.board.get(3) == 101:  # the move guide: the melee hero goes to cell 13
                self.board[13] = self.board.pop(3)
        elif self.stage == 2 and self.on_stage[MELEE] == 1 and self.losses == 0:
            cell = self.buy(MELEE)
            if not cell:
                return
            other = next(c for c, i in self.board.items() if i == 101 and c != cell)
            # Either drag lands on 13 or is turned to cell 3 by the guide rule.
            source, target = (cell, other) if stage2_drag_to == 13 else (other, cell)
            del self.board[source]
            self.board[target] = 102
        elif self.stage > 2:
            self.spend()

    def book(self, result):
        row = self.tables.stage(self.stage)
        if result["win"]:
            self.gold += row["bonus"] * row["bonusBuff"]
            self.diamonds += row["diamond"]
            for kind in (MELEE, RANGED):
                self.total[kind] += self.on_stage[kind] - 1
                self.on_stage[kind] = 1
            self.stage += 1
            self.losses = 0
        else:
            self.gold += row["bonus"] * result["damage"]
            self.losses += 1


def describe(tables, board):
    names = []
    for kind, label in ((MELEE, "M"), (RANGED, "R")):
        levels = sorted((tables.roles[i]["level"] for i in board.values() if tables.roles[i]["type"] == kind),
                        reverse=True)
        names.append(label + ("".join(str(lv) if lv < 10 else "X" for lv in levels) or "-"))
    return " ".join(names)


def campaign(tables, fightsim, merges=True, stage2_drag_to=13, stages=None, max_tries=MAX_TRIES, log=None):
    """Plays stage after stage; returns the first stage not cleared within max_tries, or None."""
    with fightsim() as fight:
        return play(tables, fight, merges, stage2_drag_to, stages or len(tables.stages), max_tries, log)


def play(tables, fight, merges, stage2_drag_to, last, max_tries, log):
    player = Player(tables, merges)
    while player.stage <= last:
        player.prepare(stage2_drag_to)
        row = tables.stage(player.stage)
        result = fight(player.board, player.stage)
        if log is not None:
            log.append((player.stage, player.losses + 1, player.gold, player.bought, describe(tables, player.board),
                        describe(tables, row["layout"]), result))
        if not result["win"] and player.losses + 1 >= max_tries:
            return player.stage
        player.book(result)
    return None


def guide_report(drag, log, stuck):
    for stage, _, _, _, own, enemy, result in log:
        print(f"guide stage {stage} (stage-2 merge on cell {drag}): {own} vs {enemy}: "
              f"{'won' if result['win'] else 'LOST'} in {result['seconds']:.1f} s, "
              f"{result['own_left']:.0%} own life left")
    return [f"stage {stuck} is lost with the guide's heroes (stage-2 merge on cell {drag})"] if stuck else []


def rising_checks(tables):
    failures = []
    for before, after in zip(tables.stages, tables.stages[1:]):
        for column in ("bonus", "hpCoefficient"):
            if after[column] <= before[column]:
                failures.append(f"stage {after['ID']}: {column} does not rise")
    return failures


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--fightsim", required=True, help="the fightsim program")
    parser.add_argument("--content", required=True, help="the compiled content folder of these tables")
    parser.add_argument("--tables", default=os.path.join(here, "..", "..", "assets", "tables"))
    parser.add_argument("--stages", action="store_true", help="print every fight of the merging player")
    parser.add_argument("--fight", type=int, help="print the merging player's board and result at this stage")
    args = parser.parse_args()
    tables = Tables(args.tables)
    def fightsim():
        return FightSim(args.fightsim, args.content, tables)

    # The players are independent: each plays its own campaign with its own fightsim.
    guides = {drag: [] for drag in (13, 3)}
    log = []
    with ThreadPoolExecutor(max_workers=4) as pool:
        guided = {drag: pool.submit(campaign, tables, fightsim, stage2_drag_to=drag, stages=2, max_tries=1,
                                    log=guides[drag]) for drag in guides}
        merging = pool.submit(campaign, tables, fightsim, log=log)
        hoarding = pool.submit(campaign, tables, fightsim, merges=False)
    failures = []
    for drag, stuck in guided.items():
        failures += guide_report(drag, guides[drag], stuck.result())
    failures += rising_checks(tables)
    if merging.result():
        failures.append(f"the merging player does not clear stage {merging.result()} within {MAX_TRIES} fights")
    if args.stages or args.fight:
        print("stage try     gold-left bought  own board            enemy board          result")
        for stage, attempt, gold, bought, own, enemy, result in log:
            if args.fight and stage != args.fight:
                continue
            print(f"{stage:5} {attempt:3} {gold:13.0f} {bought:6}  {own:20} {enemy:20} "
                  f"{'won ' if result['win'] else 'lost'} {result['seconds']:5.1f}s own {result['own_left']:4.0%}"
                  f" dmg {result['damage']:4.0%}")
    fights = [entry for entry in log if entry[0] > 2]
    if fights:
        losses = sum(1 for entry in fights if not entry[6]["win"])
        seconds = [entry[6]["seconds"] for entry in fights]
        print(f"merging player: {len(fights)} fights on stages 3-{fights[-1][0]}, {losses} lost, "
              f"{fights[-1][3]} heroes bought; fights last {min(seconds):.0f}-{max(seconds):.0f} s")
    print(f"the player who never merges is stopped at stage {hoarding.result()}")
    for message in failures:
        print("FAIL:", message)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
