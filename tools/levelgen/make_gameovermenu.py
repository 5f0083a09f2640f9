#!/usr/bin/env python3
"""GameOverMenu.lvl: the menu after a lost game.

Run from the repository root: python3 tools/levelgen/make_gameovermenu.py, then resave the level
(see blocks.py). Space "Main": its camera, the menu music, the "GAME OVER" title and three
buttons: "CheckpointButton" (back to the last checkpoint reached, or the level's start),
"RestartButton" (the last gameplay level from its start) and "MenuButton" (the main menu).
Space "Pointer": the pad's "Cursor".
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import blocks  # noqa: E402

PATH = "data/Levels/GameOverMenu.lvl"


def main():
    blocks.reset_uids(100)
    main_objects = [
        blocks.menu_camera(),
        blocks.music("./data/Sounds/menu_theme_b.mp3", volume=0.6),
        blocks.sprite("Title", 0, 220, 480, 120, "./data/Textures/Menu/GameOver.png", z=0.0),
        blocks.button("CheckpointButton", 0, 60, "CHECKPOINT", blocks.RESTART_FROM_CHECKPOINT),
        blocks.button("RestartButton", 0, -30, "RESTART", blocks.RESTART),
        blocks.button("MenuButton", 0, -120, "MENU", blocks.GO_TO_MENU),
    ]
    pointer = [blocks.menu_camera(clear=False), blocks.cursor()]
    spaces = [blocks.space("Main", 1, main_objects), blocks.space("Pointer", 2, pointer)]
    blocks.write_level(PATH, blocks.level(spaces))


if __name__ == "__main__":
    main()
