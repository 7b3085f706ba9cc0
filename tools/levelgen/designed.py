"""Hand-built levels: the teaching section (taps, rockets, bombs, colour balls and their
combinations) and the level where each obstacle kind first appears on its own.

Each entry: level number -> (title, colours, moves, goals, layer-1 rows, layer-2 rows or None).
Rows are written as in the source, top row first. Moves here are the designer's first guess;
the measuring loop may change them.
"""

from board import from_rows

Q9 = "?  ?  ?  ?  ?  ?  ?  ?  ?"
DOT9 = ".  .  .  .  .  .  .  .  ."

DESIGNED = {
    1: ("Tap a group of two or more", ["RED", "YELLOW", "BLUE"], 20, [("RED_BRICK", 10)], [
        "#  ?  ?  ?  ?  ?  ?  ?  #",
        Q9, Q9, Q9, Q9, Q9,
        "?  Y  Y  ?  ?  ?  B  B  ?",
        "R  R  ?  B  B  B  ?  R  R",
        "R  R  ?  Y  Y  Y  ?  R  R",
    ], None),
    2: ("Two goals at once", ["RED", "YELLOW", "BLUE", "GREEN"], 22, [("YELLOW_BRICK", 12), ("BLUE_BRICK", 12)], [
        Q9, Q9, Q9, Q9, Q9, Q9,
        "Y  Y  ?  ?  ?  ?  ?  B  B",
        "Y  Y  G  ?  R  ?  G  B  B",
        "R  R  G  G  R  G  G  R  R",
    ], None),
    3: ("Five in a group leave a rocket", ["RED", "YELLOW", "BLUE", "GREEN"], 20, [("RED_BRICK", 15)], [
        Q9, Q9, Q9, Q9, Q9, Q9,
        "Y  B  Y  B  Y  B  Y  B  Y",
        "B  Y  B  Y  B  Y  B  Y  B",
        "G  R  R  R  R  R  G  G  G",
    ], None),
    4: ("Tap a rocket to clear its row or column", ["RED", "YELLOW", "BLUE", "GREEN"], 20, [("BLUE_BRICK", 20)], [
        Q9, Q9, Q9,
        "?  RV ?  ?  ?  ?  ?  RV ?",
        Q9,
        "?  ?  ?  ?  RH ?  ?  ?  ?",
        "?  ?  ?  Y  Y  Y  ?  ?  ?",
        "?  ?  Y  B  B  B  Y  ?  ?",
        "?  ?  Y  B  B  B  Y  ?  ?",
    ], None),
    5: ("Seven in a group leave a bomb", ["RED", "YELLOW", "PURPLE", "BLUE"], 22, [("PURPLE_BRICK", 20), ("RED_BRICK", 12)], [
        Q9,
        "?  ?  BM ?  ?  ?  BM ?  ?",
        Q9, Q9, Q9, Q9,
        "Y  Y  B  P  P  P  B  Y  Y",
        "Y  B  R  P  P  P  R  B  Y",
        "B  R  R  R  P  R  R  R  B",
    ], None),
    6: ("Nine in a group leave a colour ball", ["RED", "YELLOW", "BLUE", "GREEN"], 22, [("BLUE_BRICK", 25)], [
        Q9, Q9,
        "?  ?  ?  ?  CB ?  ?  ?  ?",
        Q9, Q9,
        "Y  G  B  Y  G  B  Y  G  B",
        "B  Y  R  R  R  R  R  Y  G",
        "G  B  R  R  R  R  R  B  Y",
        "Y  G  B  Y  G  B  Y  G  B",
    ], None),
    7: ("Two rockets side by side fire together", ["RED", "YELLOW", "PURPLE", "BLUE"], 20, [("YELLOW_BRICK", 20), ("PURPLE_BRICK", 20)], [
        Q9, Q9,
        "?  RH RV ?  ?  ?  RV RH ?",
        Q9, Q9, Q9,
        "?  ?  ?  ?  RH ?  ?  ?  ?",
        "?  ?  ?  ?  RV ?  ?  ?  ?",
        Q9,
    ], None),
    8: ("Bombs with rockets, bombs with bombs", ["RED", "YELLOW", "BLUE", "GREEN"], 20, [("RED_BRICK", 25), ("GREEN_BRICK", 25)], [
        Q9, Q9,
        "?  BM BM ?  ?  ?  RH BM ?",
        Q9, Q9, Q9,
        "?  ?  ?  RV BM ?  ?  ?  ?",
        Q9, Q9,
    ], None),
    9: ("A colour ball with a rocket or a bomb", ["RED", "YELLOW", "BLUE", "ORANGE"], 20, [("ORANGE_BRICK", 30), ("RED_BRICK", 30)], [
        Q9, Q9,
        "?  CO RH ?  ?  ?  BM CR ?",
        Q9, Q9, Q9, Q9,
        "?  ?  ?  R  R  R  ?  ?  ?",
        "O  O  ?  Y  Y  Y  ?  O  O",
    ], None),
    10: ("Two colour balls together", ["RED", "YELLOW", "PURPLE", "GREEN"], 22,
         [("YELLOW_BRICK", 30), ("PURPLE_BRICK", 30), ("GREEN_BRICK", 30), ("RED_BRICK", 20)], [
        Q9, Q9, Q9,
        "?  ?  CP ?  ?  ?  CY ?  ?",
        "?  ?  CG ?  ?  ?  CR ?  ?",
        Q9, Q9, Q9, Q9,
    ], None),

    100: ("Strong boxes of every colour", ["RED", "YELLOW", "PURPLE", "BLUE"], 40, [("BOX_COLORER", 14)], [
        Q9, Q9, Q9,
        "?  ?  ?  ?  BM ?  ?  ?  ?",
        "?  RV ?  ?  ?  ?  ?  RV ?",
        Q9, Q9,
        "BXP2 BXB2 BXR2 ?  ?  ?  BXR2 BXB2 BXP2",
        "BXB3 BXP3 BXY3 BXP3 ?  BXP3 BXY3 BXP3 BXB3",
    ], None),

    # --- first appearance of each obstacle, alone -------------------------------------------
    11: ("Balloons pop next to any group", ["RED", "YELLOW", "BLUE", "GREEN"], 25, [("BALOON", 12)], [
        Q9, Q9, Q9,
        "?  BL ?  ?  ?  ?  ?  BL ?",
        "?  BL BL ?  ?  ?  BL BL ?",
        Q9,
        "?  ?  ?  BL BL BL ?  ?  ?",
        "?  ?  ?  BL BL BL ?  ?  ?",
        Q9,
    ], None),
    14: ("Boxes break next to a group", ["RED", "YELLOW", "BLUE", "GREEN"], 25, [("BOX", 18)], [
        Q9, Q9, Q9, Q9, Q9, Q9,
        "BX1 BX1 ?  ?  ?  ?  ?  BX1 BX1",
        "BX1 BX1 BX1 ?  ?  ?  BX1 BX1 BX1",
        "BX1 BX1 BX1 BX1 ?  BX1 BX1 BX1 BX1",
    ], None),
    17: ("Bubbles pop with the brick under them", ["RED", "YELLOW", "PURPLE", "BLUE"], 25, [("BUBBLE", 27)], [
        Q9, Q9, Q9, Q9, Q9, Q9, Q9, Q9, Q9,
    ], [
        DOT9, DOT9, DOT9,
        ".  .  BU BU .  BU BU .  .",
        ".  BU BU BU BU BU BU BU .",
        ".  BU BU BU BU BU BU BU .",
        ".  .  BU BU BU BU BU .  .",
        ".  .  .  BU BU BU .  .  .",
        ".  .  .  .  BU .  .  .  .",
    ]),
    21: ("Coloured balloons want their own colour", ["RED", "YELLOW", "BLUE", "GREEN"], 25, [("BALOON_COLORED", 12)], [
        Q9, Q9, Q9,
        "BLR ?  ?  BLY ?  BLY ?  ?  BLR",
        Q9,
        "BLB ?  ?  BLG ?  BLG ?  ?  BLB",
        Q9,
        "BLY ?  ?  BLR ?  BLR ?  ?  BLY",
        Q9,
    ], None),
    23: ("Bring the toys down", ["RED", "YELLOW", "BLUE", "GREEN"], 20, [("FALLING_TOY", 3)], [
        Q9,
        "?  TOY ?  ?  TOY ?  ?  TOY ?",
        Q9, Q9, Q9, Q9, Q9, Q9, Q9,
    ], None),
    27: ("Lamps take two hits", ["RED", "YELLOW", "BLUE", "GREEN"], 25, [("TWO_HITS", 8)], [
        Q9, Q9, Q9,
        "H2 ?  ?  ?  ?  ?  ?  ?  H2",
        "?  H2 ?  ?  ?  ?  ?  H2 ?",
        "?  ?  H2 ?  ?  ?  H2 ?  ?",
        "?  ?  ?  H2 ?  H2 ?  ?  ?",
        Q9, Q9,
    ], None),
    31: ("Coloured boxes break only for their colour", ["RED", "YELLOW", "BLUE"], 28, [("BOX_COLORER", 12)], [
        Q9, Q9, Q9, Q9, Q9, Q9, Q9,
        "BXR1 BXY1 BXB1 ?  ?  ?  BXB1 BXY1 BXR1",
        "BXB3 BXR1 BXY3 ?  ?  ?  BXR3 BXR1 BXB1",
    ], None),
    34: ("Jelly holds a brick in place", ["RED", "YELLOW", "BLUE", "GREEN"], 25, [("BLUE_BRICK", 25), ("RED_BRICK", 25)], [
        Q9, Q9, Q9, Q9, Q9, Q9, Q9, Q9, Q9,
    ], [
        DOT9, DOT9, DOT9, DOT9,
        "WJ WJ .  .  .  .  .  WJ WJ",
        "WJ WJ WJ .  .  .  WJ WJ WJ",
        ".  WJ WJ WJ .  WJ WJ WJ .",
        ".  .  WJ WJ WJ WJ WJ .  .",
        ".  .  .  WJ WJ WJ .  .  .",
    ]),
    37: ("Coconuts take three hits", ["RED", "YELLOW", "BLUE", "GREEN"], 28, [("THREE_HITS", 7)], [
        Q9,
        "H3 ?  ?  ?  ?  ?  ?  ?  H3",
        Q9,
        "?  H3 ?  ?  H3 ?  ?  H3 ?",
        Q9, Q9,
        "?  ?  H3 ?  ?  ?  H3 ?  ?",
        Q9, Q9,
    ], None),
    41: ("Metal boxes need boosters", ["RED", "YELLOW", "BLUE"], 30, [("BOX_METAL", 5)], [
        Q9, Q9,
        "?  ?  RV ?  RV ?  RV ?  ?",
        Q9, Q9, Q9, Q9,
        "?  ?  MB ?  MB ?  MB ?  ?",
        "?  ?  ?  MB ?  MB ?  ?  ?",
    ], None),
    44: ("Moss spreads unless you clear it", ["RED", "YELLOW", "BLUE", "GREEN"], 25, [("SPREAD", 4)], [
        Q9, Q9, Q9, Q9,
        "?  SP ?  ?  ?  ?  ?  SP ?",
        Q9,
        "?  ?  ?  SP ?  SP ?  ?  ?",
        Q9, Q9,
    ], None),
    47: ("Chests open on the first hit, break on the next", ["RED", "YELLOW", "BLUE", "GREEN"], 28, [("ON_OFF", 8)], [
        Q9, Q9, Q9,
        "?  OO OO ?  ?  ?  OO OO ?",
        Q9,
        "?  OO OO ?  ?  ?  OO OO ?",
        Q9, Q9, Q9,
    ], None),
    51: ("Strong fish need boosters", ["RED", "YELLOW", "BLUE", "GREEN"], 28, [("STRONG_FISH", 6)], [
        Q9, Q9,
        "?  SF ?  ?  ?  ?  ?  SF ?",
        "?  ?  SF ?  RH ?  SF ?  ?",
        Q9, Q9,
        "?  ?  SF ?  ?  ?  SF ?  ?",
        Q9, Q9,
    ], None),
    54: ("Big crates take nine hits", ["RED", "YELLOW", "BLUE", "GREEN"], 25, [("BIG_9_HIT", 18)], [
        Q9, Q9, Q9, Q9,
        "?  +3 +4 ?  ?  ?  +3 +4 ?",
        "?  N9 +2 ?  ?  ?  N9 +2 ?",
        Q9, Q9, Q9,
    ], None),
    57: ("Every hit rescues one", ["RED", "YELLOW", "BLUE", "GREEN"], 25, [("HIT_AND_RESCUE", 10)], [
        Q9, Q9, Q9, Q9, Q9, Q9, Q9, Q9,
        "?  ?  HR ?  ?  ?  HR ?  ?",
    ], None),
    61: ("Shells open and close every move", ["RED", "YELLOW", "BLUE", "GREEN"], 28, [("OPEN_CLOSE", 8)], [
        Q9, Q9, Q9,
        "?  OC ?  OCO ?  OC ?  OCO ?",
        Q9,
        "?  OCO ?  OC ?  OCO ?  OC ?",
        Q9, Q9, Q9,
    ], None),
    64: ("Stones fall until they are hit", ["RED", "YELLOW", "BLUE", "GREEN"], 25, [("FALLING_AFTER_HIT", 6)], [
        Q9,
        "?  FAH ?  ?  FAH ?  ?  FAH ?",
        Q9,
        "?  ?  FAH ?  ?  ?  FAH ?  ?",
        "?  ?  ?  ?  FAH ?  ?  ?  ?",
        Q9, Q9, Q9, Q9,
    ], None),
    67: ("Hit every part of a chain", ["RED", "YELLOW", "BLUE", "GREEN"], 25, [("MULTI_HIT", 9)], [
        Q9, Q9, Q9, Q9,
        "?  ?  ?  MH MH MH ?  ?  ?",
        Q9,
        "?  MH ?  ?  ?  ?  ?  MH ?",
        "?  MH MH ?  ?  ?  MH MH ?",
        Q9,
    ], None),
    71: ("Four colours fill the bottles", ["RED", "YELLOW", "BLUE", "GREEN"], 25, [("BIG_4_CLR_HIT", 8)], [
        Q9, Q9, Q9, Q9, Q9,
        "?  +3 +4 ?  ?  ?  +3 +4 ?",
        "?  C4 +2 ?  ?  ?  C4 +2 ?",
        Q9, Q9,
    ], None),
    74: ("Sandcastles fall to boosters", ["RED", "YELLOW", "BLUE"], 25, [("SANDCASTLE", 1)], [
        Q9, Q9,
        "?  ?  RV ?  ?  ?  RV ?  ?",
        Q9,
        "?  ?  ?  ?  BM ?  ?  ?  ?",
        Q9,
        "?  ?  ?  +3 +4 ?  ?  ?  ?",
        "?  ?  ?  SC +2 ?  ?  ?  ?",
        Q9,
    ], None),
    77: ("The bubble maker blows bubbles when hit", ["RED", "YELLOW", "BLUE"], 25, [("BUBBLE", 3)], [
        Q9, Q9, Q9, Q9,
        "?  ?  BBM ?  ?  ?  BBM ?  ?",
        Q9, Q9, Q9, Q9,
    ], None),
}

# The obstacle kind each introduction level shows (the mixer keeps it out of earlier levels).
INTRODUCES = {
    11: "balloon", 14: "box", 17: "bubble", 21: "cballoon", 23: "toy", 27: "h2", 31: "cbox",
    34: "jelly", 37: "h3", 41: "metal", 44: "spread", 47: "onoff", 51: "fish", 54: "n9",
    57: "hr", 61: "oc", 64: "fah", 67: "mh", 71: "c4", 74: "sc", 77: "bbm",
}


def designed_board(level):
    title, colours, moves, goals, rows1, rows2 = DESIGNED[level]
    return from_rows(colours, moves, goals, rows1, rows2, heading=[f"Level {level}: {title}"])
