#pragma once

// The outcome of a fight, handed to the result page.
class BattleResult {
 public:
  bool isWin = false;
  // The share of the enemy side's starting life removed; 1 after a win.
  float deamgePercent = 0;

  void OpenResultPage() const;
};
