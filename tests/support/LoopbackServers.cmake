# The loopback servers of the test fixtures as a library without the test
# framework, so the development server (tools/devserver) runs the same code
# the tests do. Included from tools/, which is built with or without tests.
if(NOT TARGET PkgConfig::HTTPLIB)
  pkg_check_modules(HTTPLIB REQUIRED IMPORTED_TARGET cpp-httplib)
endif()
set(_dir ${CMAKE_CURRENT_LIST_DIR})
set(TAVOR_LOOPBACK_SERVER_SOURCES
  ${_dir}/TestCertificates.cpp ${_dir}/LoopbackTlsPeer.cpp ${_dir}/LoopbackFramePeer.cpp
  ${_dir}/LoopbackHttpServer.cpp ${_dir}/DevMasterData.cpp ${_dir}/DevGameServer.cpp
  ${_dir}/DevManagementServer.cpp
  ${_dir}/DevGameServerRooms.cpp ${_dir}/DevGameServerShop.cpp ${_dir}/DevGameServerEvents.cpp
  ${_dir}/DevGameServerBonus.cpp ${_dir}/DevGameServerWorld.cpp ${_dir}/DevGameServerChapters.cpp ${_dir}/DevGameServerItems.cpp
  ${_dir}/DevGameServerMail.cpp
  ${_dir}/DevGameServerAccount.cpp
  ${_dir}/DevGameServerWorldList.cpp ${_dir}/DevGameServerLeague.cpp
  ${_dir}/DevGameServerMissions.cpp
  ${_dir}/DevGameServerRichEvent.cpp
  ${_dir}/DevGameServerVersus.cpp ${_dir}/DevGameServerVersusSkills.cpp
  ${_dir}/DevGameServerLeagueBox.cpp
  ${_dir}/DevGameServerRank.cpp ${_dir}/DevGameServerFriends.cpp ${_dir}/DevGameServerFriendBattle.cpp
  ${_dir}/DevGameServerScout.cpp
  ${_dir}/DevGameServerScoutRates.cpp
  CACHE INTERNAL "Sources of tavor_loopback_servers")
add_library(tavor_loopback_servers STATIC ${TAVOR_LOOPBACK_SERVER_SOURCES})
target_include_directories(tavor_loopback_servers PUBLIC ${PROJECT_SOURCE_DIR}/tests)
tavor_warnings(tavor_loopback_servers)
target_link_libraries(tavor_loopback_servers PUBLIC tavor_realtime tavor_proto tavor_foundation OpenSSL::SSL
  OpenSSL::Crypto PRIVATE tavor_rules tavor_platform PkgConfig::HTTPLIB nlohmann_json::nlohmann_json)
