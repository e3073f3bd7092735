#!/usr/bin/env python3
"""Plays the fight world's stages from the authored tables, to check their balance.

A rough model of the fight rules: the board geometry, walking, blocking,
melee hits, bullets and the end of a fight follow the game; the attack
clips are assumed to last 1 / attackFactor seconds with the hit at a fixed
share of the clip (HIT_AT). On top of it a player plays the campaign: the
guided purchases of stages 1 and 2, then on every later stage buys the
cheaper hero while the gold button would show (price < gold), merges every
equal pair and lines melee up in front, ranged behind. A lost fight pays its
share of the bonus and the player buys again and retries.

    tools/balance/simulate.py [--tables DIR] [--stages] [--fight STAGE]

Exits 1 when a check fails: stages 1 and 2 must be won with the guide's
heroes (either way the stage-2 merge is dragged), bonus and hpCoefficient
must rise from stage to stage, and the merging player must clear every
stage within MAX_TRIES fights.
"""

import argparse
import math
import os
import sys

DT = 1 / 45  # the game's frame
TIME_LIMIT = 180.0  # seconds; a fight this long counts as lost
HIT_AT = {1: 0.4, 2: 0.5}  # share of the attack clip at which AttackEvent fires, by type
BEAT_HEIGHT = 1.0  # height of a hero's "beatPos"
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
    def __init__(self, directory):
        self.roles = {}
        for row in read_tsv(os.path.join(directory, "RoleData.tsv")):
            role = {k: row[k] for k in ("model", "bulletPosition")}
            for k in ("ID", "level", "type", "upgradeId", "price"):
                role[k] = int(row[k])
            for k in ("lifeValue", "attackValue", "attackDistance", "speed", "radius", "attackFactor",
                      "bulletFlySpeed"):
                role[k] = float(row[k])
            self.roles[role["ID"]] = role
        self.stages = []
        for row in read_tsv(os.path.join(directory, "StageData.tsv")):
            ids = [int(x) for x in row["roleIds"].split(",")]
            cells = [int(x) for x in row["cellIndex"].split(",")]
            self.stages.append({
                "ID": int(row["ID"]), "layout": dict(zip(cells, ids)), "bonus": float(row["bonus"]),
                "bonusBuff": int(row["bonusBuff"]), "diamond": int(row["diamond"]),
                "buyRate": float(row["buyRate"]), "buyCoefficient": float(row["buyCoefficient"]),
                "hpCoefficient": float(row["hpCoefficient"]), "scene": row["scene"]})

    def stage(self, number):
        return self.stages[min(number, len(self.stages)) - 1]


def cell_position(enemy, cell):
    column, row = (cell - 1) % 5, (cell - 1) // 5
    x = 3.0 * column - 6.0
    z = 4.0 + 4.0 * (2 - row) if enemy else 4.0 * (row - 2) - 4.0
    return x, z


class Hero:
    def __init__(self, role, enemy, cell, hp_coefficient):
        self.role, self.enemy, self.cell = role, enemy, cell
        self.x, self.z = cell_position(enemy, cell)
        self.full = role["lifeValue"] * (hp_coefficient if enemy else 1.0)
        self.life = self.full
        self.state = "fight"
        self.target = None
        self.attack_over = True
        self.clip = None  # seconds into the running attack clip
        self.hit_done = False
        offset = [float(v) for v in role["bulletPosition"].split(",")] if role["bulletPosition"] else [0, 1, 0]
        self.muzzle = (offset[0], offset[1], -offset[2] if enemy else offset[2])

    @property
    def alive(self):
        return self.life > 0

    def distance(self, other):
        return math.hypot(self.x - other.x, self.z - other.z)


class Bullet:
    def __init__(self, attacker, target):
        self.attacker, self.target = attacker, target
        self.pos = (attacker.x + attacker.muzzle[0], attacker.muzzle[1], attacker.z + attacker.muzzle[2])
        self.aim()

    def aim(self):
        t = self.target
        d = (t.x - self.pos[0], BEAT_HEIGHT - self.pos[1], t.z - self.pos[2])
        length = math.sqrt(sum(c * c for c in d))
        self.time_left = length / self.attacker.role["bulletFlySpeed"]
        self.velocity = tuple(c / self.time_left for c in d) if self.time_left > 0 else (0, 0, 0)


class Fight:
    """One fight of the own board against a stage's layout, step by step as BattleManager runs it."""

    def __init__(self, tables, own_board, stage):
        hp = stage["hpCoefficient"]
        self.own = [Hero(tables.roles[i], False, c, 1.0) for c, i in own_board.items()]
        self.enemies = [Hero(tables.roles[i], True, c, hp) for c, i in stage["layout"].items()]
        self.bullets = []
        self.own_total = sum(h.life for h in self.own)
        self.enemy_total = sum(h.life for h in self.enemies)

    def opponents(self, hero):
        return self.own if hero.enemy else self.enemies

    def allies(self, hero):
        return self.enemies if hero.enemy else self.own

    def nearest_enemy(self, hero):
        best, best_d = None, math.inf
        for c in self.opponents(hero):
            d = (hero.x - c.x) ** 2 + (hero.z - c.z) ** 2
            if c.alive and d < best_d:
                best, best_d = c, d
        return best

    def blocked(self, hero):
        best, best_d = None, math.inf
        for c in self.allies(hero):
            ahead = c.z < hero.z if hero.enemy else c.z > hero.z
            d = (hero.x - c.x) ** 2 + (hero.z - c.z) ** 2
            if c is not hero and c.alive and ahead and d < best_d:
                best, best_d = c, d
        return best is not None and hero.distance(best) <= hero.role["radius"] + best.role["radius"]

    def start_attack(self, hero):
        """The attack clip starts; its events land the hit on hero.target."""
        hero.attack_over, hero.clip, hero.hit_done = False, 0.0, False

    def hit(self, target, attacker):
        if not target.alive:
            return
        target.life = max(0.0, target.life - attacker.role["attackValue"])
        if not target.alive:
            target.state, target.clip = "die", None

    def fight_step(self, hero):
        if not any(c.alive for c in self.opponents(hero)):
            hero.state, hero.clip = "win", None
            return
        if not hero.attack_over:
            return
        nearest = self.nearest_enemy(hero)
        if nearest is None:
            return
        reach = hero.role["attackDistance"]
        if hero.role["type"] != MELEE:
            if not (hero.target and hero.target.alive):
                hero.target = nearest
            self.start_attack(hero)
        elif hero.target and hero.target.alive:
            if hero.distance(hero.target) <= reach or self.blocked(hero):
                self.start_attack(hero)
            else:
                hero.state = "move"
        elif hero.distance(nearest) < reach:
            hero.target = nearest
            self.start_attack(hero)
        else:
            hero.state = "move"

    def move_step(self, hero, dt):
        if not any(c.alive for c in self.opponents(hero)):
            hero.state = "win"
            return
        nearest = self.nearest_enemy(hero)
        if nearest is None:
            return
        if hero.distance(nearest) <= hero.role["attackDistance"] or self.blocked(hero):
            hero.target, hero.state = nearest, "fight"
            return
        d = hero.distance(nearest)
        step = hero.role["speed"] * dt
        hero.x += (nearest.x - hero.x) / d * step
        hero.z += (nearest.z - hero.z) / d * step

    def animate(self, hero, dt):
        """The animator's part of the frame: the attack clip's two events."""
        if hero.clip is None or hero.state in ("die", "win"):
            return
        hero.clip += dt
        length = 1.0 / hero.role["attackFactor"]
        if not hero.hit_done and hero.clip >= HIT_AT[hero.role["type"]] * length:
            hero.hit_done = True
            if self.nearest_enemy(hero) is not None and hero.target is not None:
                if hero.role["type"] == MELEE:
                    if hero.target.alive:
                        self.hit(hero.target, hero)
                else:
                    self.bullets.append(Bullet(hero, hero.target))
        if hero.clip >= length:
            hero.clip, hero.attack_over = None, True

    def step(self, dt):
        """One UpdateBattle and the animator pass after it; True once the fight has ended."""
        for hero in self.own + self.enemies:
            if hero.state == "fight":
                self.fight_step(hero)
            elif hero.state == "move":
                self.move_step(hero, dt)
        own_life = sum(h.life for h in self.own)
        enemy_life = sum(h.life for h in self.enemies)
        for bullet in list(self.bullets):
            if not bullet.target.alive:
                bullet.target = self.nearest_enemy(bullet.attacker)
                if bullet.target is None:
                    self.bullets.remove(bullet)
                    continue
                bullet.aim()
            bullet.pos = tuple(p + v * dt for p, v in zip(bullet.pos, bullet.velocity))
            bullet.time_left -= dt
            if bullet.time_left <= 0:
                self.hit(bullet.target, bullet.attacker)
                self.bullets.remove(bullet)
        if enemy_life == 0 or own_life == 0:
            return True
        for hero in self.own + self.enemies:
            self.animate(hero, dt)
        return False

    def run(self):
        seconds = 0.0
        while not self.step(DT):
            seconds += DT
            if seconds > TIME_LIMIT:
                break
        enemy_left = sum(h.life for h in self.enemies)
        return {
            "win": enemy_left == 0,
            "damage": 1.0 - enemy_left / self.enemy_total if self.enemy_total else 1.0,
            "own_left": sum(h.life for h in self.own) / self.own_total if self.own_total else 0.0,
            "seconds": seconds,
        }


def fight(tables, own_board, stage):
    return Fight(tables, own_board, stage).run()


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


def campaign(tables, merges=True, stage2_drag_to=13, stages=None, max_tries=MAX_TRIES, log=None):
    """Plays stage after stage; returns the first stage not cleared within max_tries, or None."""
    player = Player(tables, merges)
    last = stages or len(tables.stages)
    while player.stage <= last:
        player.prepare(stage2_drag_to)
        row = tables.stage(player.stage)
        result = fight(tables, player.board, row)
        if log is not None:
            log.append((player.stage, player.losses + 1, player.gold, player.bought, describe(tables, player.board),
                        describe(tables, row["layout"]), result))
        if not result["win"] and player.losses + 1 >= max_tries:
            return player.stage
        player.book(result)
    return None


def guide_checks(tables):
    failures = []
    for drag in (13, 3):
        log = []
        stuck = campaign(tables, stage2_drag_to=drag, stages=2, max_tries=1, log=log)
        for stage, _, _, _, own, enemy, result in log:
            print(f"guide stage {stage} (stage-2 merge on cell {drag}): {own} vs {enemy}: "
                  f"{'won' if result['win'] else 'LOST'} in {result['seconds']:.1f} s, "
                  f"{result['own_left']:.0%} own life left")
        if stuck:
            failures.append(f"stage {stuck} is lost with the guide's heroes (stage-2 merge on cell {drag})")
    return failures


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
    parser.add_argument("--tables", default=os.path.join(here, "..", "..", "assets", "tables"))
    parser.add_argument("--stages", action="store_true", help="print every fight of the merging player")
    parser.add_argument("--fight", type=int, help="print the merging player's board and result at this stage")
    args = parser.parse_args()
    tables = Tables(args.tables)

    failures = guide_checks(tables) + rising_checks(tables)
    log = []
    stuck = campaign(tables, log=log)
    if stuck:
        failures.append(f"the merging player does not clear stage {stuck} within {MAX_TRIES} fights")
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
    print(f"the player who never merges is stopped at stage {campaign(tables, merges=False)}")
    for message in failures:
        print("FAIL:", message)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
