# Read by ctest after the discovered test lists (the test programs' <target>_TESTS).
# The long tests: their cost puts them first in a parallel run, PROCESSORS keeps them from all
# running at once with the rest of the suite (each drives Mesa's rasterizer on two threads), and
# their timeout is at least three times what they take on 8 busy cores under the address sanitizer.
# One row: test name, cost (its seconds in a loaded release run: only the order counts), timeout
# (seconds).
set(vorlune_long_tests
  PlaythroughTest.MenusTutorialAndQuit 300 2400
  PlaythroughTest.CityToTheCredits 300 2400
  CityLevel.ArenaLocksAndOpensCheckpointRespawns 300 2400
  TutorialLevelTest.DialogueIsReadAndTheBeatenDummyOpensTheBarricades 300 2400
  EditorSearchTest.ArchetypesMenuPlacesCopiesAtTheViewCentre 268 2400
  PurificationStateTest.PromptsOfEitherDeviceAnswerInOrderWithinTheTime 232 2400
  FinalBoss.PhasesRunToTheCreditsThroughTheDrains 221 2400
  FinalLevelsTest.FinalArenaFightRunsItsPhasesToTheCredits 185 2400
  PlayerMovementStatesTest.MaxXVelocityAfterEveryWayOutOfAJump 173 2400
  PurificationStateTest.MissingPartnersCostALineEachAndNothingElse 172 2400
  PurificationStateTest.UnansweredPromptsFailWithAShake 151 2400
  PlayerReactionStatesTest.MissingPartsSkipTheirSteps 141 1200
  CameraMachine.PurificationGoesBackToItsReturnState 135 1200
  PlayerAttackStatesTest.ComboChains 133 1200
  PlayerReactionStatesTest.CallBeamsAreMadeOnce 133 1200
  FinalLevelsTest.HoverBoardStretchRidesToItsExit 130 1200
  TutorialDummyTest.MissingPiecesAndAZeroPushTimeAreHarmless 125 1200
  EditorStartTest.WithEditorTheLevelIsEditedAndAutosaved 119 1200
  CameraPixels.StaticBlendCentresThePointAndThePurificationZoomDoublesIt 118 1200
  PlayerReactionStatesTest.CallLevels 108 1200
  PlayerReactionStatesTest.PurificationCameraAndHeal 101 1200
  ShippedLevelsTest.EveryLevelPlaysWithoutAMissingResource 95 1200
  PlayerAttackStatesTest.HeavyAnimationsAlternate 91 1200
  TicketGroupTest.WakingTogetherAndOneAttackerAtATime 89 1200
  TutorialDummyTest.BeatenItRemovesTheTriggerTheBarricadesAndItself 86 1200
  HoverBoardTest.RespawnGivesBackTheLevelsGravityAndTheFullBox 79 1200
  TutorialDummyTest.PushedAheadOfThePlayerThenWalksBackToItsStart 78 1200
  CollisionEngineTest.BodiesFallAndRestOnTheFloor 72 1200
  PlayerReactionStatesTest.Damage 69 1200
  InspectorTest.RemovingTheFirstComponentKeepsTheOthersListed 67 1200
  FinalBoss.WavesRunInOrder 67 1200
  PlayerReactionStatesTest.DeathRespawns 66 1200
  VorluneRunTest.QuitInTheMainMenuEndsTheRunWithZero 65 1200
)

set(vorlune_all_tests)
foreach(program ${vorlune_test_programs})
  list(APPEND vorlune_all_tests ${${program}_TESTS})
endforeach()

list(LENGTH vorlune_long_tests count)
set(index 0)
while(index LESS count)
  math(EXPR cost_index "${index} + 1")
  math(EXPR timeout_index "${index} + 2")
  list(GET vorlune_long_tests ${index} name)
  list(GET vorlune_long_tests ${cost_index} cost)
  list(GET vorlune_long_tests ${timeout_index} timeout)
  list(FIND vorlune_all_tests ${name} found)
  if(NOT found EQUAL -1)
    set_tests_properties(${name} PROPERTIES COST ${cost} TIMEOUT ${timeout} PROCESSORS 2)
  endif()
  math(EXPR index "${index} + 3")
endwhile()
