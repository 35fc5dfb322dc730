// The in-game interface: HUD contracts the board engine calls.
